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

# The example chain runs in a fresh working folder that holds the output
# folders the programs expect (no program creates a folder).
RUN_DIR := build/run
run: release
	rm -rf $(RUN_DIR)
	mkdir -p $(RUN_DIR)/OUTPUT $(RUN_DIR)/GRAPH/SERIES $(RUN_DIR)/GRAPH/FORECAST \
	         $(RUN_DIR)/GRAPH/ACF $(RUN_DIR)/GRAPH/REGOUTSE
	cp examples/SERIE $(RUN_DIR)/
	cd $(RUN_DIR) && ../release/zevro
	@echo "Listings in $(RUN_DIR)/OUTPUT:"; ls $(RUN_DIR)/OUTPUT

clean:
	rm -rf build
