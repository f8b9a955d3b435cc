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

run: release
	@echo "No program of the chain is built yet."

clean:
	rm -rf build
