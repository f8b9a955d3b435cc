# Thin wrapper around CMake.
#   make        release build of the programs (build/release)
#   make test   test build (index checks, address and UB sanitizers) and the test suites
#   make run    runs the example chain in examples/
JOBS ?= $(shell nproc)

.PHONY: all release test run clean

all: release

release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

test:
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DFIXED_CHECK=ON -DSANITIZE=ON -DBUILD_TESTS=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

# The example chain runs in fresh working folders that hold the output
# folders the programs expect (no program creates a folder): the two series
# of examples/SERIE with their listings, hand-over file and run tables; the
# airline series alone with every plot-data file (examples/SINGLE); and the
# forecast-error test over both series (examples/ERRORS). NERFA then runs on
# each hand-over file, and on the sets it reads itself (examples/NERFA_*).
RUN_DIR := build/run
RUN_SETS := series:SERIE single:SINGLE errors:ERRORS

run: release
	rm -rf $(RUN_DIR)
	for set in $(RUN_SETS); do \
	    dir=$(RUN_DIR)/$${set%%:*}; \
	    mkdir -p $$dir/OUTPUT $$dir/GRAPH/SERIES $$dir/GRAPH/FORECAST $$dir/GRAPH/ACF $$dir/GRAPH/REGOUTSE; \
	    cp examples/$${set#*:} $$dir/SERIE; \
	    echo "== $$dir"; (cd $$dir && ../../release/zevro -t) || exit 1; \
	done
	# NERFA on ZEVRO's hand-over files of the two series, of the airline series
	# and of the forecast-error test (which hands no series over: its
	# NERFA.ITR is empty and NERFA ends at once).
	for set in series single errors; do \
	    dir=$(RUN_DIR)/$$set; \
	    mkdir -p $$dir/GRAPH/SPECTRA $$dir/GRAPH/FILTERS; \
	    echo "== $$dir (NERFA)"; (cd $$dir && ../../release/nerfa -i NERFA.ITR -t) || exit 1; \
	done
	# ZEVRO and NERFA on a series in logs and one in levels with outliers,
	# calendar and user regression effects: NERFA's final components with
	# ZEVRO's effects and their plot-data files (TRFIN.T, SAFIN.T, ...).
	for set in effects_logs:EFFECTS_LOGS effects_levels:EFFECTS_LEVELS; do \
	    dir=$(RUN_DIR)/$${set%%:*}; \
	    mkdir -p $$dir/OUTPUT $$dir/GRAPH/SERIES $$dir/GRAPH/FORECAST $$dir/GRAPH/ACF $$dir/GRAPH/REGOUTSE; \
	    mkdir -p $$dir/GRAPH/SPECTRA $$dir/GRAPH/FILTERS; \
	    cp examples/$${set#*:} $$dir/SERIE; \
	    echo "== $$dir"; (cd $$dir && ../../release/zevro -t && ../../release/nerfa -i NERFA.ITR -t) || exit 1; \
	done
	# NERFA on series it reads directly, with its own INPUT block: a model
	# without admissible decomposition, which NERFA approximates
	# (examples/NERFA_APPROXIMATION), and the automatic model choice
	# (examples/NERFA_RSA).
	for set in nerfa-approximation:NERFA_APPROXIMATION nerfa-rsa:NERFA_RSA; do \
	    dir=$(RUN_DIR)/$${set%%:*}; \
	    mkdir -p $$dir/OUTPUT $$dir/GRAPH/SERIES $$dir/GRAPH/FORECAST $$dir/GRAPH/ACF $$dir/GRAPH/SPECTRA $$dir/GRAPH/FILTERS; \
	    cp examples/$${set#*:} $$dir/SERIE; \
	    echo "== $$dir (NERFA)"; (cd $$dir && ../../release/nerfa -t) || exit 1; \
	done
	# GOLVA on its example series.
	mkdir -p $(RUN_DIR)/golva/OUTPUT $(RUN_DIR)/golva/GNUPLOT $(RUN_DIR)/golva/gnuplot $(RUN_DIR)/golva/matlab
	cp examples/GOLVA $(RUN_DIR)/golva/SERIE; cp examples/GOLVA_AIRQ.T $(RUN_DIR)/golva/AIRQ.T
	echo "== $(RUN_DIR)/golva"; (cd $(RUN_DIR)/golva && ../../release/golva) || exit 1
	# GOLVA on the model and linearised series that ZEVRO wrote for the airline series (single).
	mkdir -p $(RUN_DIR)/golva-import/OUTPUT $(RUN_DIR)/golva-import/GNUPLOT $(RUN_DIR)/golva-import/gnuplot $(RUN_DIR)/golva-import/matlab
	cp examples/GOLVA_IMPORT $(RUN_DIR)/golva-import/SERIE
	echo "== $(RUN_DIR)/golva-import"; (cd $(RUN_DIR)/golva-import && ../../release/golva) || exit 1
	# MIKUV on its example set of growth-cycle series.
	mkdir -p $(RUN_DIR)/mikuv/OUTKUV $(RUN_DIR)/mikuv/FDESC
	cp examples/MIKUV.KUV $(RUN_DIR)/mikuv/SERIE.KUV
	echo "== $(RUN_DIR)/mikuv"; (cd $(RUN_DIR)/mikuv && ../../release/mikuv) || exit 1
	# The chain in one folder, as a user runs it: ZEVRO on examples/CHAIN, GOLVA on
	# the model and linearised series of ZEVRO's run (examples/CHAIN_GOLVA), MIKUV
	# on the trend-cycle that GOLVA hands over in SERIE.KUV.
	mkdir -p $(RUN_DIR)/chain/OUTPUT $(RUN_DIR)/chain/GRAPH/SERIES $(RUN_DIR)/chain/GRAPH/FORECAST $(RUN_DIR)/chain/GRAPH/ACF $(RUN_DIR)/chain/GRAPH/REGOUTSE
	mkdir -p $(RUN_DIR)/chain/GNUPLOT $(RUN_DIR)/chain/gnuplot $(RUN_DIR)/chain/matlab $(RUN_DIR)/chain/OUTKUV $(RUN_DIR)/chain/FDESC
	cp examples/CHAIN $(RUN_DIR)/chain/CHAIN; cp examples/CHAIN_GOLVA $(RUN_DIR)/chain/SERIE
	echo "== $(RUN_DIR)/chain"; (cd $(RUN_DIR)/chain && ../../release/zevro -i CHAIN && ../../release/golva && ../../release/mikuv) || exit 1
	# The four programs in one folder: ZEVRO on examples/CHAIN, NERFA on its
	# hand-over file, GOLVA on examples/CHAIN_NERFA_GOLVA (ZEVRO's aggregate
	# model, NERFA's trend-cycle and transitory models), MIKUV on SERIE.KUV.
	mkdir -p $(RUN_DIR)/chain-nerfa/OUTPUT $(RUN_DIR)/chain-nerfa/GRAPH/SERIES $(RUN_DIR)/chain-nerfa/GRAPH/FORECAST $(RUN_DIR)/chain-nerfa/GRAPH/ACF $(RUN_DIR)/chain-nerfa/GRAPH/REGOUTSE
	mkdir -p $(RUN_DIR)/chain-nerfa/GRAPH/SPECTRA $(RUN_DIR)/chain-nerfa/GRAPH/FILTERS $(RUN_DIR)/chain-nerfa/GNUPLOT $(RUN_DIR)/chain-nerfa/gnuplot $(RUN_DIR)/chain-nerfa/matlab $(RUN_DIR)/chain-nerfa/OUTKUV $(RUN_DIR)/chain-nerfa/FDESC
	cp examples/CHAIN $(RUN_DIR)/chain-nerfa/CHAIN; cp examples/CHAIN_NERFA_GOLVA $(RUN_DIR)/chain-nerfa/SERIE
	echo "== $(RUN_DIR)/chain-nerfa"; (cd $(RUN_DIR)/chain-nerfa && ../../release/zevro -i CHAIN && ../../release/nerfa -i NERFA.ITR && ../../release/golva && ../../release/mikuv) || exit 1
	@echo "Files written:"; cd $(RUN_DIR) && find . -type f ! -name SERIE | sort

clean:
	rm -rf build
