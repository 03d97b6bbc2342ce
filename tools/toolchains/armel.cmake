# armel: ARMv5TE with soft floating point, the Debian target nearest the handheld's ARM920T
# (ARMv4T, no floating-point unit). Every float and double becomes a call into libgcc here.
set(QUINDLE_ARM_ARCH armel)
set(QUINDLE_ARM_TRIPLE arm-linux-gnueabi)
set(QUINDLE_ARM_QEMU qemu-arm)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_FLAGS_INIT "-march=armv5te -marm -mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -marm -mfloat-abi=soft")
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux.cmake)
