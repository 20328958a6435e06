# The Debian package: `cpack -G DEB` in a Release build (scripts/package.sh). It
# holds what `cmake --install` puts under /usr; the library dependencies are read
# from the binaries (dpkg-shlibdeps), the rest is named here.
set(CPACK_PACKAGE_NAME tabulon)
set(CPACK_PACKAGE_VENDOR "Tabulon developers")
set(CPACK_PACKAGE_CONTACT "Tabulon developers <tabulon@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measures, prices and lists pictures for photo printing")
set(CPACK_PACKAGE_DESCRIPTION
  "Tabulon reads the pixel size and resolution of every picture in a folder, works out the\n\
printed size, area and price, and lists them in an editable table with totals; the table\n\
is exported as a text file or a workbook. The interface is in Chinese. The package also\n\
holds tabulon-cli (the same without a window) and ambrel (the folder action).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found by dpkg-shlibdeps: the X11/Wayland platform
# plugins, TIFF and WebP decoding for the preview, Qt's Chinese texts; the fonts for
# 宋体 and 黑体; xdg-utils for opening files and folders.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, fonts-arphic-uming, fonts-wqy-microhei, xdg-utils")
include(CPack)
