# What `cmake --install` puts under the prefix; the Debian package (Package.cmake)
# holds the same files under /usr. The desktop entry, icons and metainfo are
# installed by src/gui/res/, which makes them.
install(TARGETS tabulon-cli ambrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TABULON_BUILD_GUI)
  install(TARGETS tabulon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The README keeps its relative links (docs/...) where it is installed. The build
# folder gets the same copies, so the help menu's home page works from a build too.
set(TABULON_DOC_FILES
  README.md
  docs/folder-action.md
  docs/main-window.png)
foreach(_doc IN LISTS TABULON_DOC_FILES)
  get_filename_component(_sub "${_doc}" DIRECTORY)
  install(FILES "${_doc}" DESTINATION "${CMAKE_INSTALL_DOCDIR}/${_sub}")
  configure_file("${_doc}" "${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_DOCDIR}/${_doc}" COPYONLY)
endforeach()
