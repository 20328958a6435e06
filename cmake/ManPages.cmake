# The manual pages of the three programs: scdoc sources in docs/man/, rendered into
# man/man1/ of the build folder and installed gzip'd under share/man/man1.
find_program(SCDOC scdoc REQUIRED)
set(TABULON_MAN_PAGES tabulon-cli ambrel)
if(TABULON_BUILD_GUI)
  list(APPEND TABULON_MAN_PAGES tabulon)
endif()

set(_man_dir ${CMAKE_BINARY_DIR}/man/man1)
set(_man_outputs)
foreach(_page IN LISTS TABULON_MAN_PAGES)
  set(_source ${CMAKE_SOURCE_DIR}/docs/man/${_page}.1.scd)
  configure_file(${_source} ${_man_dir}/${_page}.1.scd @ONLY)
  add_custom_command(OUTPUT ${_man_dir}/${_page}.1 ${_man_dir}/${_page}.1.gz
    COMMAND ${CMAKE_COMMAND} -DSCDOC=${SCDOC} -DINPUT=${_man_dir}/${_page}.1.scd
      -DOUTPUT=${_man_dir}/${_page}.1 -DDATE=${TABULON_RELEASE_DATE}
      -P ${CMAKE_SOURCE_DIR}/cmake/RenderManPage.cmake
    COMMAND ${CMAKE_COMMAND} -DINPUT=${_man_dir}/${_page}.1 -DOUTPUT=${_man_dir}/${_page}.1.gz
      -P ${CMAKE_SOURCE_DIR}/cmake/GzipFile.cmake
    DEPENDS ${_man_dir}/${_page}.1.scd ${CMAKE_SOURCE_DIR}/cmake/RenderManPage.cmake
      ${CMAKE_SOURCE_DIR}/cmake/GzipFile.cmake
    COMMENT "Manual page ${_page}(1)"
    VERBATIM)
  list(APPEND _man_outputs ${_man_dir}/${_page}.1.gz)
  install(FILES ${_man_dir}/${_page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(tabulon_man_pages ALL DEPENDS ${_man_outputs})
