# Cross build for the handheld: 32-bit ARM, little-endian, soft float (armel),
# with Debian's arm-linux-gnueabi gcc 12 and a sysroot of Debian's armel
# packages (scripts/arm-sysroot prints its path):
#
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake \
#         -DSHOALWARD_ARM_SYSROOT=$(scripts/arm-sysroot)
#
# Programs built here run under qemu's user-mode emulation, which CMake uses
# as the cross-compiling emulator: gtest_discover_tests lists the tests through
# it, and CTest runs them through it.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(SHOALWARD_ARM_SYSROOT "$ENV{SHOALWARD_ARM_SYSROOT}" CACHE PATH
  "Sysroot of Debian armel packages, as made by scripts/arm-sysroot")
# The CPU the game's own code is compiled for: the handheld's ARM920T. Debian's
# armel libraries are built for ARMv5TE, so the programs as a whole need an
# ARMv5TE CPU, which the emulator provides (arm926).
set(SHOALWARD_ARM_CPU_FLAGS "-march=armv4t -marm" CACHE STRING
  "Compiler flags naming the target CPU for the code this project compiles")
# try_compile projects read this file again without the cache: hand them both.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SHOALWARD_ARM_SYSROOT SHOALWARD_ARM_CPU_FLAGS)

if(NOT SHOALWARD_ARM_SYSROOT OR NOT EXISTS "${SHOALWARD_ARM_SYSROOT}/usr/include/SDL/SDL.h")
  message(FATAL_ERROR "SHOALWARD_ARM_SYSROOT (\"${SHOALWARD_ARM_SYSROOT}\") is not a sysroot made by scripts/arm-sysroot")
endif()
set(CMAKE_SYSROOT "${SHOALWARD_ARM_SYSROOT}")

find_program(SHOALWARD_ARM_GCC NAMES arm-linux-gnueabi-gcc-12 arm-linux-gnueabi-gcc REQUIRED)
find_program(SHOALWARD_ARM_GXX NAMES arm-linux-gnueabi-g++-12 arm-linux-gnueabi-g++ REQUIRED)
set(CMAKE_C_COMPILER "${SHOALWARD_ARM_GCC}")
set(CMAKE_CXX_COMPILER "${SHOALWARD_ARM_GXX}")
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

# Only the code this project compiles gets the CPU flags; the libraries in the
# sysroot stay as Debian built them.
set(CMAKE_C_FLAGS_INIT "${SHOALWARD_ARM_CPU_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${SHOALWARD_ARM_CPU_FLAGS}")

# Headers, libraries and package files (GTest's among them) come from the
# sysroot only; programs (pkg-config, the emulator) from the host.
set(CMAKE_FIND_ROOT_PATH "${CMAKE_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's pkg-config, reading only the sysroot's .pc files and prefixing
# the paths they give with the sysroot.
set(ENV{PKG_CONFIG_LIBDIR}
  "${CMAKE_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")
unset(ENV{PKG_CONFIG_PATH})

# arm926 is an ARMv5TEJ core, enough for Debian's armel libraries and for our
# ARMv4T code. With -L the emulated program looks for every absolute path in
# the sysroot first, so the dynamic loader and the libraries are the sysroot's.
find_program(SHOALWARD_QEMU_ARM NAMES qemu-arm-static qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SHOALWARD_QEMU_ARM};-cpu;arm926;-L;${CMAKE_SYSROOT}")
