# Cross build for 64-bit Arm Linux: Debian's cross compiler and the arm64 libraries installed through
# multiarch (scripts/setup arm64). Programs the build runs, the tests among them, go through qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian's wrapper reads only the arm64 .pc files.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# The arm64 C library lives beside the host's (/usr/lib/aarch64-linux-gnu), so the emulator needs no prefix.
find_program(CRITLETS_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CRITLETS_QEMU_AARCH64})
