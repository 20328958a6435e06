# The Debian package: `cpack -G DEB` in a Release build (scripts/package.sh). It
# holds what `cmake --install` puts under /usr; the library dependencies are read
# from the binaries (dpkg-shlibdeps, DebianDepends.cmake), the rest is named here.
set(CPACK_PACKAGE_NAME tabulon)
set(CPACK_PACKAGE_VENDOR "Tabulon developers")
set(CPACK_PACKAGE_CONTACT "Tabulon developers <tabulon@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measures, prices and lists pictures for photo printing")
# Lines of the description stay within 80 columns in the control file.
set(CPACK_PACKAGE_DESCRIPTION
  "Tabulon reads the pixel size and resolution of every picture in a folder,\n\
works out the printed size, area and price, and lists them in an editable\n\
table with totals; the table is printed or exported as a text file or a\n\
workbook. The interface is in Chinese. The package also holds tabulon-cli\n\
(the same without a window) and ambrel (the folder action).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack's own dpkg-shlibdeps step would also add ldconfig calls to postinst and
# postrm, because the program modules (writers and readers) sit in
# /usr/lib/tabulon/; it is no library folder of the linker's path, so the dependencies are read at cpack time by
# DebianDepends.cmake instead, from the files of the build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(_elf_files "$<TARGET_FILE:tabulon-cli>" "$<TARGET_FILE:ambrel>")
get_property(_modules GLOBAL PROPERTY TABULON_PROGRAM_MODULES)
foreach(_module IN LISTS _modules)
  list(APPEND _elf_files "$<TARGET_FILE:${_module}>")
endforeach()
if(TABULON_BUILD_GUI)
  list(APPEND _elf_files "$<TARGET_FILE:tabulon>")
endif()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake CONTENT
"set(TABULON_PACKAGE_ELF_FILES \"${_elf_files}\")
set(TABULON_SHLIBDEPS_DIR \"${CMAKE_BINARY_DIR}/CMakeFiles/tabulon-shlibdeps\")
include(\"${CMAKE_SOURCE_DIR}/cmake/DebianDepends.cmake\")
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
# Loaded at run time, so not found by dpkg-shlibdeps: the X11/Wayland platform
# plugins, TIFF and WebP decoding for the preview, Qt's Chinese texts; the fonts for
# 宋体 and 黑体; xdg-utils for opening files and folders.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, fonts-arphic-uming, fonts-wqy-microhei, xdg-utils")
include(CPack)
