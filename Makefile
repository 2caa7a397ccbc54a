# Thin front over CMake: `make` builds build/hueforge, `make run` starts it, `make test` runs every
# test, `make install` installs the program and its manual page. `make windows` cross-builds
# build-windows/hueforge.exe with mingw-w64; `make test-windows` runs its tests under Wine;
# `make dist-windows` packs it for download in dist/.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX  ?= /usr/local
DESTDIR ?=
CMAKE_FLAGS ?=

WINDOWS ?= build-windows
WINDOWS_FLAGS = -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DHUEFORGE_BENCH=OFF

.PHONY: all run test deps configure configure-dev bench install clean windows test-windows \
  dist-windows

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

# The Windows end-to-end cases run the Windows program where one has been built: it is built
# again first, so that they never test an older one.
test: configure-dev
	cmake --build $(BUILD) -j $(JOBS)
	@if [ -f $(WINDOWS)/CMakeCache.txt ]; then cmake --build $(WINDOWS) --target hueforge -j $(JOBS); fi
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: configure-dev
	cmake --build $(BUILD) -j $(JOBS)
	tools/run-benchmarks $(BUILD)

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deps:
	@tools/ensure-deps

# The Windows program needs only the cross compiler; its tests need Wine and GoogleTest's sources.
windows:
	@tools/ensure-deps g++-mingw-w64-x86-64-posix python3
	@test -f $(WINDOWS)/CMakeCache.txt || cmake -S . -B $(WINDOWS) $(WINDOWS_FLAGS) \
	  -DHUEFORGE_TESTS=OFF > /dev/null
	cmake --build $(WINDOWS) --target hueforge -j $(JOBS)

# Something to download: dist/hueforge-<version>-windows-x64.zip with the program, README.txt,
# the manual as HTML and the licence.
dist-windows: windows
	@tools/ensure-deps zip mandoc
	tools/dist-windows $(WINDOWS) dist

# Under load, Wine now and then fails to start one of the many test programs (it ends within
# 0.02 s, before the test prints anything): a case that fails runs once more, and fails the
# run only if it fails again.
test-windows:
	@tools/ensure-deps g++-mingw-w64-x86-64-posix python3 wine wine64 googletest
	cmake -S . -B $(WINDOWS) $(WINDOWS_FLAGS) -DHUEFORGE_TESTS=ON -DHUEFORGE_WERROR=ON > /dev/null
	cmake --build $(WINDOWS) -j $(JOBS)
	ctest --test-dir $(WINDOWS) --output-on-failure -j $(JOBS) --repeat until-pass:2

clean:
	rm -rf $(BUILD) $(WINDOWS)
