# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Cross build for ARM with Debian's cross compilers (gcc 12) and a sysroot of
# Debian's packages of the same architecture (scripts/arm-sysroot ARCH prints
# its path). SHOALWARD_ARM_ARCH names the Debian architecture:
#
#   armel  the handheld: 32-bit ARM, soft float, the game's code for ARMv4T
#   armhf  32-bit ARM with hardware float (Raspberry Pi OS, older handhelds)
#   arm64  64-bit ARM (current Raspberry Pis and Linux handhelds)
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux.cmake \
#         -DSHOALWARD_ARM_ARCH=arm64 -DSHOALWARD_ARM_SYSROOT=$(scripts/arm-sysroot arm64)
#
# Programs built here run under qemu's user-mode emulation, which CMake uses
# as the cross-compiling emulator: gtest_discover_tests lists the tests through
# it, and CTest runs them through it.

set(CMAKE_SYSTEM_NAME Linux)

set(SHOALWARD_ARM_ARCH "$ENV{SHOALWARD_ARM_ARCH}" CACHE STRING "Debian architecture: armel, armhf or arm64")
if(NOT SHOALWARD_ARM_ARCH)
  set(SHOALWARD_ARM_ARCH armel CACHE STRING "Debian architecture: armel, armhf or arm64" FORCE)
endif()
set(SHOALWARD_ARM_SYSROOT "$ENV{SHOALWARD_ARM_SYSROOT}" CACHE PATH
  "Sysroot of Debian packages of SHOALWARD_ARM_ARCH, as made by scripts/arm-sysroot")

if(SHOALWARD_ARM_ARCH STREQUAL "armel")
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(triplet arm-linux-gnueabi)
  set(qemu_names qemu-arm-static qemu-arm)
  # The CPU the game's own code is compiled for: the handheld's ARM920T.
  # Debian's armel libraries are built for ARMv5TE, so the programs as a whole
  # need an ARMv5TE CPU, which the emulator provides (arm926, an ARMv5TEJ core).
  set(cpu_flags "-march=armv4t -marm")
  set(qemu_cpu arm926)
elseif(SHOALWARD_ARM_ARCH STREQUAL "armhf")
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(triplet arm-linux-gnueabihf)
  set(qemu_names qemu-arm-static qemu-arm)
  set(cpu_flags "") # Debian's armhf baseline (ARMv7-A, VFPv3-D16, Thumb-2)
  set(qemu_cpu "")
elseif(SHOALWARD_ARM_ARCH STREQUAL "arm64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(triplet aarch64-linux-gnu)
  set(qemu_names qemu-aarch64-static qemu-aarch64)
  set(cpu_flags "")
  set(qemu_cpu "")
else()
  message(FATAL_ERROR "SHOALWARD_ARM_ARCH is \"${SHOALWARD_ARM_ARCH}\", not armel, armhf or arm64")
endif()
set(SHOALWARD_ARM_CPU_FLAGS "${cpu_flags}" CACHE STRING
  "Compiler flags naming the target CPU for the code this project compiles")
# try_compile projects read this file again without the cache: hand them these.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SHOALWARD_ARM_ARCH SHOALWARD_ARM_SYSROOT SHOALWARD_ARM_CPU_FLAGS)

if(NOT SHOALWARD_ARM_SYSROOT OR NOT EXISTS "${SHOALWARD_ARM_SYSROOT}/usr/include/SDL/SDL.h"
   OR NOT IS_DIRECTORY "${SHOALWARD_ARM_SYSROOT}/usr/lib/${triplet}")
  message(FATAL_ERROR "SHOALWARD_ARM_SYSROOT (\"${SHOALWARD_ARM_SYSROOT}\") is not a sysroot made by scripts/arm-sysroot ${SHOALWARD_ARM_ARCH}")
endif()
set(CMAKE_SYSROOT "${SHOALWARD_ARM_SYSROOT}")

find_program(SHOALWARD_ARM_GCC NAMES ${triplet}-gcc-12 ${triplet}-gcc REQUIRED)
find_program(SHOALWARD_ARM_GXX NAMES ${triplet}-g++-12 ${triplet}-g++ REQUIRED)
set(CMAKE_C_COMPILER "${SHOALWARD_ARM_GCC}")
set(CMAKE_CXX_COMPILER "${SHOALWARD_ARM_GXX}")
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})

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
  "${CMAKE_SYSROOT}/usr/lib/${triplet}/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")
unset(ENV{PKG_CONFIG_PATH})

# With -L the emulated program looks for every absolute path in the sysroot
# first, so the dynamic loader and the libraries are the sysroot's.
find_program(SHOALWARD_QEMU NAMES ${qemu_names} REQUIRED)
if(qemu_cpu)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${SHOALWARD_QEMU};-cpu;${qemu_cpu};-L;${CMAKE_SYSROOT}")
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR "${SHOALWARD_QEMU};-L;${CMAKE_SYSROOT}")
endif()
