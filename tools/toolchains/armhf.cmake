# armhf: ARMv7-A with a VFPv3 floating-point unit, the 32-bit ARM Linux handhelds of today.
set(QUINDLE_ARM_ARCH armhf)
set(QUINDLE_ARM_TRIPLE arm-linux-gnueabihf)
set(QUINDLE_ARM_QEMU qemu-arm)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux.cmake)
