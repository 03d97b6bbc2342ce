# arm64: AArch64, the 64-bit ARM Linux handhelds of today.
set(QUINDLE_ARM_ARCH arm64)
set(QUINDLE_ARM_TRIPLE aarch64-linux-gnu)
set(QUINDLE_ARM_QEMU qemu-aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux.cmake)
