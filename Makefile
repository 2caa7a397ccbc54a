# Thin front over CMake: `make` builds build/hueforge, `make run` starts it, `make test` runs every test.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all run test deps configure bench clean

all: configure
	cmake --build $(BUILD) --target hueforge -j $(JOBS)

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

run: all
	./$(BUILD)/hueforge

test: configure
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD) -j $(JOBS)
	tools/run-benchmarks $(BUILD)

deps:
	@tools/ensure-deps

clean:
	rm -rf $(BUILD)
