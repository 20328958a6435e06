# What the Windows window program needs beside it, installed with it (the
# installer and the portable .zip are made from this install): Qt's DLLs and the
# compiler's run-time DLLs in bin\, the plugins Qt loads from ..\plugins, Qt's
# Chinese translation in ..\translations, and the icon for the uninstall entry.
foreach(_module Core Gui Widgets PrintSupport)
  install(FILES $<TARGET_FILE:Qt6::${_module}> DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# plugin folder / plugin target; a reader Qt was built without is left out.
set(_plugins
  platforms/QWindowsIntegrationPlugin
  styles/QWindowsVistaStylePlugin
  imageformats/QGifPlugin
  imageformats/QICOPlugin
  imageformats/QJpegPlugin
  imageformats/QTiffPlugin
  imageformats/QWebpPlugin)
foreach(_plugin IN LISTS _plugins)
  get_filename_component(_folder ${_plugin} DIRECTORY)
  get_filename_component(_target ${_plugin} NAME)
  if(TARGET Qt6::${_target})
    install(FILES $<TARGET_FILE:Qt6::${_target}> DESTINATION plugins/${_folder})
  elseif(_folder STREQUAL "platforms")
    message(FATAL_ERROR "Qt has no Windows platform plugin (Qt6::${_target})")
  endif()
endforeach()

# The translation stat_app.cpp loads. The cross-built Qt carries Debian's copy.
find_file(TABULON_QTBASE_ZH_CN qtbase_zh_CN.qm
  PATHS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TABULON_QTBASE_ZH_CN)
  message(FATAL_ERROR "qtbase_zh_CN.qm is not in Qt's translations folder")
endif()
install(FILES ${TABULON_QTBASE_ZH_CN} DESTINATION translations)

if(MINGW)
  # The C++ run-time, and zlib: the workbook library's, which the window program
  # links as the DLL the cross compiler's zlib package has.
  foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
      OUTPUT_VARIABLE _found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_found}")
      # libwinpthread and zlib1 are beside the target's libraries.
      find_file(_found_${_dll} ${_dll} PATH_SUFFIXES bin lib NO_CACHE)
      set(_found ${_found_${_dll}})
    endif()
    if(NOT EXISTS "${_found}")
      message(FATAL_ERROR "The compiler's run-time ${_dll} is not found")
    endif()
    install(FILES ${_found} DESTINATION ${CMAKE_INSTALL_BINDIR})
  endforeach()
elseif(MSVC)
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
  include(InstallRequiredSystemLibraries)
endif()

install(FILES ${TABULON_ICO} DESTINATION . RENAME tabulon.ico)

# Qt finds its plugins and translations from the programs' folder through this
# file; without it, it looks beside the programs.
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\r\nPrefix = ..\r\n")
install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR})
