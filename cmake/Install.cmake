# What `cmake --install` puts under the prefix; the Debian package (Package.cmake)
# holds the same files under /usr. The desktop entry, icons and metainfo are
# installed by src/gui/res/, which makes them.
install(TARGETS tabulon-cli ambrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TABULON_BUILD_GUI)
  install(TARGETS tabulon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(WIN32)
    include(cmake/InstallWindows.cmake)
  endif()
endif()

# The README keeps its relative links (docs/...) where it is installed. The build
# folder gets the same copies, so the help menu's home page works from a build too.
set(TABULON_DOC_FILES
  README.md
  docs/folder-action.md
  docs/main-window.png
  docs/windows-main-window.png)
foreach(_doc IN LISTS TABULON_DOC_FILES)
  get_filename_component(_sub "${_doc}" DIRECTORY)
  install(FILES "${_doc}" DESTINATION "${CMAKE_INSTALL_DOCDIR}/${_sub}")
  configure_file("${_doc}" "${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_DOCDIR}/${_doc}" COPYONLY)
endforeach()

# What Debian's tools expect beside the README: the machine-readable copyright file,
# the release notes as changelog.gz and the manual pages.
if(NOT WIN32)
  install(FILES docs/copyright DESTINATION "${CMAKE_INSTALL_DOCDIR}")
  set(_changelog_gz ${CMAKE_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${_changelog_gz}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${TABULON_RELEASE_NOTES} -DOUTPUT=${_changelog_gz}
      -P ${CMAKE_SOURCE_DIR}/cmake/GzipFile.cmake
    DEPENDS ${TABULON_RELEASE_NOTES} ${CMAKE_SOURCE_DIR}/cmake/GzipFile.cmake
    COMMENT "Release notes as changelog.gz"
    VERBATIM)
  add_custom_target(tabulon_changelog ALL DEPENDS ${_changelog_gz})
  install(FILES ${_changelog_gz} DESTINATION "${CMAKE_INSTALL_DOCDIR}")
  include(cmake/ManPages.cmake)
endif()
