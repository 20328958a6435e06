# The PDF and HEIF readers' libraries for Windows, static like the picture libraries:
# qpdf (its own crypto; zlib and libjpeg from the set above), libde265 to decode HEVC,
# x265 to encode it (the tests write their HEIC pictures through libheif), and libheif
# over them, without AV1 codecs. Sourced by scripts/build-windows.sh, which fetches
# the sources and calls these in order.

build_qpdf() {
  # The library only: its own crypto provider (no gnutls or openssl), no tools,
  # tests or manual.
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
  # 8-bit and 10-bit encoding in one library, as Debian's: the 10-bit build first,
  # without its C interface, then the 8-bit one linked with it; no assembly (no
  # nasm) and no command-line program.
  local s b=$cache/build/x265
  s=$(src_dir x265)/source
  rm -rf "$b" "$b-main10"
  local common=(-G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DTABULON_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=
    -DENABLE_SHARED=OFF -DENABLE_CLI=OFF -DENABLE_ASSEMBLY=OFF -DENABLE_LIBNUMA=OFF)
  cmake -S "$s" -B "$b-main10" "${common[@]}" -DHIGH_BIT_DEPTH=ON -DEXPORT_C_API=OFF \
    >"$b.configure.log" 2>&1 || { cat "$b.configure.log" >&2; return 1; }
  cmake --build "$b-main10" --parallel "$jobs" >"$b.build.log" 2>&1 ||
    { tail -n 40 "$b.build.log" >&2; return 1; }
  cmake -S "$s" -B "$b" "${common[@]}" -DLINKED_10BIT=ON \
    -DEXTRA_LIB="$b-main10/libx265.a" >>"$b.configure.log" 2>&1 ||
    { cat "$b.configure.log" >&2; return 1; }
  cmake_install x265 --target install
  # One archive of both, so that "-lx265" brings the 10-bit encoder along.
  local mri=$b/combine.mri
  printf 'create %s\naddlib %s\naddlib %s\nsave\nend\n' "$b/libx265-both.a" \
    "$prefix/lib/libx265.a" "$b-main10/libx265.a" >"$mri"
  $triplet-ar -M <"$mri"
  install -m644 "$b/libx265-both.a" "$prefix/lib/libx265.a"
}

build_libheif() {
  # HEVC through libde265 and x265, built in (no plugin loading); AVIF is measured
  # from its boxes but neither decoded nor encoded: no AV1 codec.
  cmake_lib libheif "" -- -DWITH_LIBDE265=ON -DWITH_X265=ON -DWITH_DAV1D=OFF \
    -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF -DWITH_SvtEnc=OFF -DWITH_RAV1E=OFF \
    -DWITH_LIBDE265_PLUGIN=OFF -DWITH_X265_PLUGIN=OFF -DENABLE_PLUGIN_LOADING=OFF \
    -DWITH_EXAMPLES=OFF -DWITH_GDK_PIXBUF=OFF -DBUILD_TESTING=OFF -DWITH_FUZZERS=OFF
  grep -q 'LIBDE265_FOUND.*TRUE\|Found LIBDE265' "$cache/build/libheif.configure.log" || true
  cmake_install libheif --target install
}
