# Included by cpack (CPACK_PROJECT_CONFIG_FILE, written by Package.cmake) with
# TABULON_PACKAGE_ELF_FILES set to the programs and the PDF writer module of the
# build, and TABULON_SHLIBDEPS_DIR to a scratch folder. Their library dependencies,
# read by dpkg-shlibdeps, go before the packages named in Package.cmake.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
# dpkg-shlibdeps wants a debian/control in its working folder; an empty one will do.
set(_work "${TABULON_SHLIBDEPS_DIR}")
file(REMOVE_RECURSE "${_work}")
file(WRITE "${_work}/debian/control" "")
execute_process(COMMAND ${DPKG_SHLIBDEPS} -O ${TABULON_PACKAGE_ELF_FILES}
  WORKING_DIRECTORY "${_work}"
  OUTPUT_VARIABLE _substvars ERROR_VARIABLE _errors RESULT_VARIABLE _rc)
file(REMOVE_RECURSE "${_work}")
if(NOT _rc EQUAL 0 OR NOT _substvars MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies (${_rc}): ${_errors}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
