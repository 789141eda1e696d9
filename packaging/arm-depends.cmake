# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Read by cpack in an ARM cross build (CPACK_PROJECT_CONFIG_FILE): works out
# the package's dependencies with dpkg-shlibdeps from Debian's libraries of
# that architecture (CPACK_DEBIAN_PACKAGE_ARCHITECTURE) instead of the host's.
# scripts/arm-shlibs-root unpacks the runtime libraries with their packages'
# shlibs and symbols files gathered in DEBIAN/, so -S makes dpkg-shlibdeps find
# each library there with the minimal versions of the symbols used;
# DEB_HOST_ARCH makes it search that architecture's library folders.
set(arch ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
execute_process(
  COMMAND ${CPACK_SHOALWARD_SOURCE_DIR}/scripts/arm-shlibs-root ${arch}
  OUTPUT_VARIABLE shlibs_root
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT IS_DIRECTORY "${shlibs_root}/DEBIAN")
  message(FATAL_ERROR "scripts/arm-shlibs-root made no folder of ${arch} libraries")
endif()
# In the build's own folder: CPack has not set its CPACK_TOPLEVEL_DIRECTORY yet
# when it reads this file, and two packagings of one architecture at once (the
# release's two runs) must not share a folder.
set(work "${CPACK_SHOALWARD_BINARY_DIR}/${arch}-depends")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/debian")
file(TOUCH "${work}/debian/control")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${arch}
          dpkg-shlibdeps -O -S${shlibs_root} ${CPACK_SHOALWARD_EXECUTABLES}
  WORKING_DIRECTORY "${work}"
  OUTPUT_VARIABLE shlibdeps
  ERROR_VARIABLE shlibdeps_errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT shlibdeps MATCHES "^shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps against ${shlibs_root} failed: ${shlibdeps_errors}")
endif()
string(REGEX REPLACE "^shlibs:Depends=([^\n]*).*" "\\1" depends "${shlibdeps}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
message(STATUS "${arch} dependencies: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
