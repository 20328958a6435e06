#!/usr/bin/env bash
# Builds the Debian package from the build folder with CPack and checks its control
# fields (dpkg-deb -f), its contents (dpkg-deb -c) against the install list, and
# that lintian finds neither errors nor warnings in it.
# Usage: deb_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1
app_id=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

# gzip keeps the test quick; scripts/package.sh uses CPack's default compression.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$tmp/tabulon_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$tmp"; fail "no $deb"; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tabulon ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# The package names, without versions.
names=$(sed 's/([^)]*)//g; s/,/\n/g' <<<"$depends" | tr -d ' ')
# Computed from the binaries (C and C++ run time, Qt, the picture libraries) and named.
for dep in libc6 libstdc++6 libqt6widgets6 libjpeg62-turbo \
           libexif12 libtiff6 libwebp7 qt6-qpa-plugins qt6-image-formats-plugins \
           fonts-arphic-uming fonts-wqy-microhei xdg-utils; do
  grep -qxF "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
done
grep -q '^libxlsxwriter' <<<"$names" || fail "Depends lacks libxlsxwriter: $depends"
# The icon is drawn at build time: the program has no use for Qt's SVG module.
! grep -qx 'libqt6svg6' <<<"$names" || fail "Depends names libqt6svg6: $depends"

# Contents: the install list under /usr, nothing else, executables with mode 755.
sed "s|@APP_ID@|$app_id|g; s|^|./usr/|" "$here/expected_files.txt" | LC_ALL=C sort >"$tmp/expected"
dpkg-deb -c "$deb" >"$tmp/contents"
awk '$1 !~ /^d/ {print $6}' "$tmp/contents" | LC_ALL=C sort >"$tmp/files"
diff -u "$tmp/expected" "$tmp/files" || fail "package files differ from the install list"
for exe in tabulon tabulon-cli ambrel; do
  grep -qE "^-rwxr-xr-x root/root .* \./usr/bin/$exe$" "$tmp/contents" ||
    fail "/usr/bin/$exe is not an executable owned by root"
done
if awk '$1 ~ /^d/ {print $6}' "$tmp/contents" | grep -vE '^\./(usr/?.*)?$'; then
  fail "package writes outside /usr"
fi
# No maintainer scripts: nothing in the package needs ldconfig or any other step.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '(pre|post)(inst|rm)$' || true)
[ -z "$scripts" ] || fail "maintainer scripts in the package: $scripts"

# Debian's own checks: the package keeps no error and no warning of lintian's.
lintian --fail-on error,warning "$deb" >"$tmp/lintian" 2>&1 ||
  { cat "$tmp/lintian"; fail "lintian reports errors or warnings"; }
echo "package test passed"
