# The install layout: executables in bin/, the README and docs in share/doc/tabulon/,
# the desktop entry, icons and metainfo under share/. The build folder mirrors the
# doc folder (Install.cmake), so a build finds its README the way an install does.
set(TABULON_APP_ID "org.tabulon.Tabulon" CACHE STRING
  "Reverse-DNS id of the desktop entry, icon and metainfo")
# On Windows one folder holds everything (Program Files\Tabulon): bin\ with the
# programs and Qt's DLLs, plugins\ and translations\ where Qt looks for them from
# there, and doc\.
if(WIN32 AND NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR "doc" CACHE PATH "Documentation (DOCDIR)")
endif()
# An older build folder may hold an empty DOCDIR cached by a package's own
# include(GNUInstallDirs); that would give share/doc/Tabulon.
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR "share/doc/tabulon" CACHE PATH "Documentation (DOCDIR)" FORCE)
endif()
include(GNUInstallDirs)

# The program sees these folders relative to the prefix, however they were given.
foreach(_dir BINDIR DATADIR DOCDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${_dir}}")
    file(RELATIVE_PATH CMAKE_INSTALL_${_dir} "${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_${_dir}}")
  endif()
endforeach()

# Modules the programs load on first need: libraries whose loading would slow
# every start (Qt Gui for PDF output, libxlsxwriter with libcrypto, the readers of
# rarer file kinds). tabulon_program_module(NAME source...) builds NAME.so into the
# modules' folder, at the same place relative to the programs in the build folder
# and in an installed copy: TABULON_MODULE_DIR_FROM_BIN, relative to the
# programs' folder (core/app/program_module.h loads from there). Not on Windows,
# which has no module loader: there the code is linked in.
set(TABULON_MODULE_INSTALL_DIR "lib/tabulon")
file(RELATIVE_PATH TABULON_MODULE_DIR_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${TABULON_MODULE_INSTALL_DIR}")
function(tabulon_program_module name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${TABULON_MODULE_DIR_FROM_BIN}")
  install(TARGETS ${name} LIBRARY DESTINATION "${TABULON_MODULE_INSTALL_DIR}")
  set_property(GLOBAL APPEND PROPERTY TABULON_PROGRAM_MODULES ${name})  # for the package's dependencies
endfunction()
