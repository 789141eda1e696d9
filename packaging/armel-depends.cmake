# Read by cpack in the ARM cross build (CPACK_PROJECT_CONFIG_FILE): works out
# the package's dependencies with dpkg-shlibdeps against the ARM sysroot
# instead of the host's libraries. scripts/arm-sysroot gathers the armel
# libraries' shlibs and symbols files in the sysroot's DEBIAN/, so -S makes
# dpkg-shlibdeps find each library there and the minimal versions in them;
# DEB_HOST_ARCH makes it search the armel library folders.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/armel-depends")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/debian")
file(TOUCH "${work}/debian/control")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=armel
          dpkg-shlibdeps -O -S${CPACK_SHOALWARD_SYSROOT} ${CPACK_SHOALWARD_EXECUTABLES}
  WORKING_DIRECTORY "${work}"
  OUTPUT_VARIABLE shlibdeps
  ERROR_VARIABLE shlibdeps_errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT shlibdeps MATCHES "^shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps against ${CPACK_SHOALWARD_SYSROOT} failed: ${shlibdeps_errors}")
endif()
string(REGEX REPLACE "^shlibs:Depends=([^\n]*).*" "\\1" depends "${shlibdeps}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
message(STATUS "armel dependencies: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
