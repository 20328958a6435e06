# The Windows packages, made from one staged install of the build: the portable
# Tabulon-<version>-portable.zip and the installer Tabulon-<version>-setup.exe
# (NSIS). Sourced by scripts/build-windows.sh after the build.

make_windows_packages() {
  local version stage name
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  name=Tabulon-$version
  stage=$build/package/$name
  rm -rf "$build/package"
  cmake --install "$build" --prefix "$stage" >/dev/null
  # Symbols are of no use on a shop's PC and double the download.
  find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec "$triplet-strip" --strip-unneeded {} +

  rm -f "$build/$name-portable.zip"
  (cd "$build/package" && cmake -E tar cf "$build/$name-portable.zip" --format=zip "$name")

  rm -f "$build/$name-setup.exe"
  makensis -V2 -INPUTCHARSET UTF8 \
    "-DVERSION=$version" "-DSTAGE=$stage" "-DOUTFILE=$build/$name-setup.exe" \
    "-DICON=$stage/tabulon.ico" "-DLICENSE=$root/LICENSE" \
    "$root/scripts/windows/installer.nsi" >"$build/package/makensis.log" 2>&1 ||
    { cat "$build/package/makensis.log" >&2; return 1; }
  log "$name-setup.exe: $(du -k "$build/$name-setup.exe" | cut -f1) KiB;" \
      "$name-portable.zip: $(du -k "$build/$name-portable.zip" | cut -f1) KiB"
}
