# What the three ARM toolchain files share: Debian's cross compiler for QUINDLE_ARM_TRIPLE, the
# libraries of that architecture laid out by tools/arm_sysroot.sh, and qemu-user to run what is
# built (CTest runs the tests through it, and gtest's test discovery too).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${QUINDLE_ARM_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${QUINDLE_ARM_TRIPLE}-g++)
# GCC notes every standard container of doubles whose passing changed in GCC 7.1: nothing here is
# linked against code that old.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")

# The libraries: build-arm/sysroot-<arch> beside the build folders, unless named otherwise.
if(NOT QUINDLE_ARM_SYSROOT)
    set(QUINDLE_ARM_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../../build-arm/sysroot-${QUINDLE_ARM_ARCH}")
endif()
get_filename_component(CMAKE_SYSROOT "${QUINDLE_ARM_SYSROOT}" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the .pc files of the sysroot only, and prefixes their paths with it.
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_SYSROOT}/usr/lib/${QUINDLE_ARM_TRIPLE}/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# The libraries' own dependencies (SDL 2 below sdl12-compat, classic SDL 1.2's, FreeType, the
# codecs) are found at link time in the sysroot's library folders.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${CMAKE_SYSROOT}/lib/${QUINDLE_ARM_TRIPLE} -Wl,-rpath-link,${CMAKE_SYSROOT}/usr/lib/${QUINDLE_ARM_TRIPLE}")

set(CMAKE_CROSSCOMPILING_EMULATOR ${QUINDLE_ARM_QEMU} ${QUINDLE_ARM_QEMU_FLAGS} -L ${CMAKE_SYSROOT})
