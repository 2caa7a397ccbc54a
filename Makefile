# Thin front over CMake: `make` builds build/hueforge, `make run` starts it, `make test` runs every
# test, `make install` installs the program and its manual page.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX  ?= /usr/local
DESTDIR ?=
CMAKE_FLAGS ?=

.PHONY: all run test deps configure configure-dev bench install clean

all: configure
	cmake --build $(BUILD) --target hueforge -j $(JOBS)

# The program alone needs only CMake and a compiler: a first configure leaves the tests and the
# benchmarks out, so that nothing else has to be installed.
configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DHUEFORGE_TESTS=OFF \
	  -DHUEFORGE_BENCH=OFF $(CMAKE_FLAGS)

# The developer's build: tests, benchmarks and warnings as errors.
configure-dev: deps
	cmake -S . -B $(BUILD) -DHUEFORGE_TESTS=ON -DHUEFORGE_BENCH=ON -DHUEFORGE_WERROR=ON \
	  $(CMAKE_FLAGS) > /dev/null

run: all
	./$(BUILD)/hueforge

test: configure-dev
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: configure-dev
	cmake --build $(BUILD) -j $(JOBS)
	tools/run-benchmarks $(BUILD)

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deps:
	@tools/ensure-deps

clean:
	rm -rf $(BUILD)
