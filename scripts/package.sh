#!/usr/bin/env bash
# Builds the Debian package from a Release build in build-package/, checks it with
# lintian (any error or warning fails) and prints its path. Install it with:
#   apt-get install ./build-package/tabulon_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-package
"$root/scripts/install-deps.sh"  # lintian and scdoc among them
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTABULON_BUILD_TESTS=OFF -DTABULON_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/tabulon_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tabulon_*.deb)
if ! lintian --fail-on error,warning "$deb" >&2; then
  echo "package.sh: lintian reports errors or warnings on $deb" >&2
  exit 1
fi
echo "$deb"
