# Quindle: `make run` builds and starts the game, `make test` builds and runs every test (the
# armel build's too, under qemu-user). Both first install whatever Debian packages are missing.
# `make bench` prints what the game costs; `make screenshots` refreshes the pictures of the README
# and the user guide from the tests; `make install PREFIX=...` installs the game (default
# /usr/local) with its user guide, and `make deb` builds its Debian package; `make arm` cross-builds the game for armel, armhf and arm64, `make test-arm`
# tests all three under qemu-user.

# libmpg123-dev: MP3 decoding. libvorbisidec-dev: Tremor, Ogg Vorbis decoding in whole numbers.
# libxmp-dev: the module player (ProTracker modules and the rest), which plays a module once, at the
# Amiga's PAL pitch, mixing in whole numbers. zlib1g-dev: the CRC-32 that guards the advisor's
# table. pandoc: the user guide, docs/guide.md made into one HTML page with its own stylesheet,
# contents and captioned pictures, at every build.
BUILD_PACKAGES := cmake make g++ pkg-config pandoc \
    libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev \
    libmpg123-dev libvorbisidec-dev libxmp-dev zlib1g-dev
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

# The ARM builds: Debian's cross compilers and qemu-user run here; the ARM libraries are unpacked
# into build-arm/sysroot-<arch> by tools/arm_sysroot.sh (every library the tests build against, the
# amd64 compilers' own pieces left out, and the C++ library to compile against). dpkg-dev unpacks
# and configures the source of the armel libmpg123, which the script builds for fixed point. pandoc
# makes the user guide, as in every build.
ARM_ARCHES := armel armhf arm64
ARM_PACKAGES := cmake make pkg-config pandoc qemu-user dpkg-dev \
    g++-arm-linux-gnueabi g++-arm-linux-gnueabihf g++-aarch64-linux-gnu
ARM_LIBRARIES := $(filter-out libclang% dpkg-dev,$(filter %-dev,$(TEST_PACKAGES))) libstdc++-12-dev
# armel, the console's stand-in, runs under an ARMv5 processor (qemu's arm926): Debian's armel SDL 2
# (below sdl12-compat) issues ARMv6 barriers there, classic SDL 1.2 does not. Its music decodes in
# whole numbers, and the game's own code is built for the console's ARMv4T.
ARM_LIBRARIES_armel := $(subst libsdl1.2-compat-dev,libsdl1.2-dev,$(ARM_LIBRARIES))
ARM_LIBRARIES_armhf := $(ARM_LIBRARIES)
ARM_LIBRARIES_arm64 := $(ARM_LIBRARIES)
ARM_SYSROOT_FLAGS_armel := --fixed-point-mpg123
ARM_CMAKE_FLAGS_armel := -DQUINDLE_ARMV4T=ON

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: run test build install deb bench screenshots packages test-packages deb-packages bench-packages clean \
    arm test-arm arm-packages $(ARM_ARCHES:%=arm-%) $(ARM_ARCHES:%=test-arm-%)

run: packages build
	SDL12COMPAT_WINDOW_SCALING=3 SDL12COMPAT_SCALE_METHOD=nearest ./build/quindle

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target quindle quindle-advisor quindle-guide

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
	$(MAKE) test-arm-armel

# The ARM columns come from the armel build's benchmark, run under qemu-user. ONLY=<text> keeps
# the lines whose label contains the text.
bench: bench-packages arm-armel
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target quindle_bench
	cmake --build build-arm/armel -j $(JOBS) --target quindle_bench
	QUINDLE_ARM_BENCH=$(CURDIR)/build-arm/armel/tests/bench/quindle_bench \
	    QUINDLE_ARM_SYSROOT=$(CURDIR)/build-arm/sysroot-armel ./build/tests/bench/quindle_bench $(ONLY)

# The tests save a picture of every screen in build/screenshots/; docs/screenshots/ keeps them.
screenshots: test-packages
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)
	rm -rf build/screenshots
	cd build && ctest --output-on-failure -j $(JOBS)
	mkdir -p docs/screenshots
	cp build/screenshots/*.png docs/screenshots/

# `make arm` builds the game for each ARM architecture: build-arm/<arch>/quindle.
arm: $(ARM_ARCHES:%=arm-%)

$(ARM_ARCHES:%=arm-%): arm-%: arm-packages
	@JOBS=$(JOBS) tools/arm_sysroot.sh $(ARM_SYSROOT_FLAGS_$*) $* build-arm/sysroot-$* $(ARM_LIBRARIES_$*)
	cmake -S . -B build-arm/$* -DCMAKE_TOOLCHAIN_FILE=tools/toolchains/$*.cmake \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_TESTS=ON $(ARM_CMAKE_FLAGS_$*) $(CMAKE_FLAGS) >/dev/null
	cmake --build build-arm/$* -j $(JOBS) --target quindle

# `make test-arm` builds the tests of each ARM build and runs them under qemu-user.
test-arm: $(ARM_ARCHES:%=test-arm-%)

$(ARM_ARCHES:%=test-arm-%): test-arm-%: arm-%
	cmake --build build-arm/$* -j $(JOBS)
	cd build-arm/$* && ctest --output-on-failure -j $(JOBS)

packages:
	@tools/install_packages.sh $(BUILD_PACKAGES)

test-packages:
	@tools/install_packages.sh $(TEST_PACKAGES)

deb-packages:
	@tools/install_packages.sh $(DEB_PACKAGES)

bench-packages:
	@tools/install_packages.sh $(BENCH_PACKAGES)

arm-packages:
	@tools/install_packages.sh $(ARM_PACKAGES)

clean:
	rm -rf build build-sanitize build-fuzz build-arm
