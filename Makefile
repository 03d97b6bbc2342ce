# Quindle: `make run` builds and starts the game, `make test` builds and runs every test.
# Both first install whatever Debian packages are missing. `make bench` prints what the game
# costs; `make screenshots` refreshes the README's pictures from the tests; `make install
# PREFIX=...` installs the game (default /usr/local) and `make deb` builds its Debian package.

# libmpg123-dev: MP3 decoding, and syn123 (in the same package) for changing a track's rate.
# zlib1g-dev: the CRC-32 that guards the advisor's table.
BUILD_PACKAGES := cmake make g++ pkg-config \
    libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev \
    libmpg123-dev zlib1g-dev
# The Debian package: CPack's DEB generator picks out the programs with file and finds the
# libraries they need with dpkg-shlibdeps (dpkg-dev).
DEB_PACKAGES := $(BUILD_PACKAGES) dpkg-dev file
# The end-to-end test also needs a virtual X server (xvfb), XTEST input (xdotool), window
# captures (xwd, in x11-apps) and Debian's own python3 to drive them.
# The package's test checks it with lintian, desktop-file-validate (desktop-file-utils),
# appstreamcli (appstream) and man (man-db).
TEST_PACKAGES := $(DEB_PACKAGES) libgtest-dev libpng-dev clang libclang-rt-14-dev \
    xvfb xdotool x11-apps python3 lintian desktop-file-utils appstream man-db
# The benchmark counts instructions under valgrind's callgrind.
BENCH_PACKAGES := $(TEST_PACKAGES) valgrind

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: run test build install deb bench screenshots packages test-packages deb-packages bench-packages clean

run: packages build
	SDL12COMPAT_WINDOW_SCALING=3 SDL12COMPAT_SCALE_METHOD=nearest ./build/quindle

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target quindle quindle-advisor

install: packages
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target quindle-release
	cmake --install build --prefix $(PREFIX)

# quindle_<version>_<arch>.deb in the repository root, for `apt install ./quindle_*.deb`.
deb: deb-packages
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target quindle-release
	rm -rf build/package
	cd build && cpack -G DEB -B $(CURDIR)/build/package
	cp build/package/quindle_*.deb .

test: test-packages
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUINDLE_TESTS=ON -DQUINDLE_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	cd build-fuzz && ctest --output-on-failure -j $(JOBS)

bench: bench-packages
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target quindle_bench
	./build/tests/bench/quindle_bench

# The tests save a picture of every screen in build/screenshots/; docs/screenshots/ keeps them.
screenshots: test-packages
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)
	rm -rf build/screenshots
	cd build && ctest --output-on-failure -j $(JOBS)
	mkdir -p docs/screenshots
	cp build/screenshots/*.png docs/screenshots/

packages:
	@tools/install_packages.sh $(BUILD_PACKAGES)

test-packages:
	@tools/install_packages.sh $(TEST_PACKAGES)

deb-packages:
	@tools/install_packages.sh $(DEB_PACKAGES)

bench-packages:
	@tools/install_packages.sh $(BENCH_PACKAGES)

clean:
	rm -rf build build-sanitize build-fuzz
