# The PDF and HEIF readers' libraries for Windows, static like the picture libraries:
# qpdf (its own crypto; zlib and libjpeg from the set above), libde265 to decode HEVC,
# x265 to encode 8-bit HEVC (the tests write their HEIC pictures through libheif), and
# libheif over them, without AV1 codecs. Sourced by scripts/build-windows.sh, which fetches
# the sources and calls these in order.

build_qpdf() {
  # The library only: its own crypto provider (no gnutls or openssl), no tools,
  # tests or manual. Its configure checks link "Advapi32", a name only a
  # case-blind file system finds: the cross compiler's library is advapi32.
  sed -i 's/CMAKE_REQUIRED_LIBRARIES Advapi32)/CMAKE_REQUIRED_LIBRARIES advapi32)/' \
    "$(src_dir qpdf)/CMakeLists.txt"
  cmake_lib qpdf "" -- -DBUILD_STATIC_LIBS=ON -DUSE_IMPLICIT_CRYPTO=OFF \
    -DREQUIRE_CRYPTO_NATIVE=ON -DBUILD_DOC=OFF -DINSTALL_MANUAL=OFF -DINSTALL_EXAMPLES=OFF \
    -DINSTALL_CMAKE_PACKAGE=OFF -DINSTALL_PKGCONFIG=ON
  cmake_install qpdf --target libqpdf
  cmake --install "$cache/build/qpdf" --component dev >>"$cache/build/qpdf.build.log" 2>&1 ||
    { tail -n 40 "$cache/build/qpdf.build.log" >&2; return 1; }
}

build_libde265() {
  # The library only: no player, decoder or encoder programs.
  cmake_lib libde265 "" -- -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
  cmake_install libde265 --target install
}

build_x265() {
  # 8-bit encoding; no assembly (no nasm) and no command-line program.
  cmake_lib x265 source -- -DENABLE_SHARED=OFF -DENABLE_CLI=OFF -DENABLE_ASSEMBLY=OFF \
    -DENABLE_LIBNUMA=OFF
  cmake_install x265 --target install
}

build_libheif() {
  # HEVC through libde265 and x265, built in (no plugin loading); AVIF is measured
  # from its boxes but neither decoded nor encoded: no AV1 codec.
  cmake_lib libheif "" -- -DWITH_LIBDE265=ON -DWITH_X265=ON -DWITH_DAV1D=OFF \
    -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF -DWITH_SvtEnc=OFF -DWITH_RAV1E=OFF \
    -DWITH_LIBDE265_PLUGIN=OFF -DWITH_X265_PLUGIN=OFF -DENABLE_PLUGIN_LOADING=OFF \
    -DWITH_EXAMPLES=OFF -DWITH_GDK_PIXBUF=OFF -DBUILD_TESTING=OFF -DWITH_FUZZERS=OFF
  cmake_install libheif --target install
}
