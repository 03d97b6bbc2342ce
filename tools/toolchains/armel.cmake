# armel: ARMv5TE with soft floating point, the Debian target nearest the handheld's ARM920T
# (ARMv4T, no floating-point unit). Every float and double becomes a call into libgcc here.
# Everything built runs on qemu's ARM926 (ARMv5TEJ), the nearest processor it models to the
# console's: its default processor would also run ARMv6 and later instructions, which the console
# would stop on.
set(QUINDLE_ARM_ARCH armel)
set(QUINDLE_ARM_TRIPLE arm-linux-gnueabi)
set(QUINDLE_ARM_QEMU qemu-arm)
set(QUINDLE_ARM_QEMU_FLAGS -cpu arm926)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_FLAGS_INIT "-march=armv5te -marm -mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -marm -mfloat-abi=soft")
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux.cmake)
