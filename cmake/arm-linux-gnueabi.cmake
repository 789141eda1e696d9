# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Cross build for the handheld: 32-bit ARM, little-endian, soft float (armel),
# the game's code for the ARM920T (ARMv4T), with a sysroot of Debian's armel
# packages (scripts/arm-sysroot prints its path). cmake/arm-linux.cmake holds
# the rules of every ARM architecture; this file picks armel.
set(SHOALWARD_ARM_ARCH armel CACHE STRING "Debian architecture: armel, armhf or arm64")
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux.cmake)
