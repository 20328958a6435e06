# Qt 6 for Windows, cross-built from Debian's own source packages with Debian's host
# Qt tools (moc, rcc, uic). Sourced by scripts/build-windows.sh, which fetches the
# sources and calls these in order; the result is a shared Qt in $prefix/qt.
#
# Only what Tabulon uses: Core, Gui, Widgets, PrintSupport and Test; the "windows" and
# "offscreen" platforms, the Vista style, the Windows print support; the gif, ico and
# jpeg readers; from qt6-imageformats the tiff and webp readers. (The icon is drawn
# from its SVG at build time by a host tool, so Qt's SVG module is not needed.) Every third-party library is Qt's bundled copy, so nothing in
# the static library prefix is picked up by accident.

qt_prefix=$prefix/qt

# qt_configure SOURCE-PACKAGE -- CMAKE-ARGS...
qt_configure() {
  local src=$1
  shift 2
  local dir
  dir=$(src_dir "$src")
  rm -rf "$cache/build/$src"
  cmake -S "$dir" -B "$cache/build/$src" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    "$@" >"$cache/build/$src.configure.log" 2>&1 ||
    { tail -n 60 "$cache/build/$src.configure.log" >&2; return 1; }
}

build_qt_base() {
  # The +dfsg source has no wintab (tablet events) and no sqlite (SQL). With
  # OpenGL off, INPUT_opengl=no also turns the dynamic OpenGL loader off.
  qt_configure qt6-base -- \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_SHARED_LIBS=ON \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_accessibility=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF \
    -DFEATURE_sql_sqlite=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
  cmake_install qt6-base
  cmake_install qt6-base --target install
}

# The add-on modules are configured with the installed cross Qt's own qt-cmake, which
# brings its toolchain (ours, recorded at configure time) along.
build_qt_module() {
  local src=$1
  shift
  qt_configure "$src" -- -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" "$@"
  cmake_install "$src"
  cmake_install "$src" --target install
}

build_qt_imageformats() {
  # TIFF and WebP with their bundled libraries; the rest of the module is not read.
  build_qt_module qt6-imageformats -DFEATURE_system_tiff=OFF -DFEATURE_system_webp=OFF \
    -DFEATURE_jasper=OFF -DFEATURE_mng=OFF -DFEATURE_tga=OFF -DFEATURE_wbmp=OFF \
    -DFEATURE_icns=OFF -DFEATURE_macheif=OFF
}

# Qt's Chinese translation, the file Debian ships (qt6-translations-l10n), where the
# cross-built Qt looks for it; the install copies it on.
install_qt_translation() {
  local qm=/usr/share/qt6/translations/qtbase_zh_CN.qm
  [ -e "$qm" ] || { echo "build-windows: $qm is missing (qt6-translations-l10n)" >&2; return 1; }
  cmp -s "$qm" "$qt_prefix/translations/qtbase_zh_CN.qm" ||
    install -D -m644 "$qm" "$qt_prefix/translations/qtbase_zh_CN.qm"
}
