#!/usr/bin/env bash
# Installs the Debian 12 packages Tabulon needs to build, run, test, benchmark and fuzz.
# Quick and silent when everything is already there.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev ccache
  # Qt 6 (SVG for the icon) and image-format plugins (TIFF, WebP) for display decoding
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins qt6-translations-l10n
  libgl-dev
  # picture header readers and workbook writer
  libjpeg62-turbo-dev libexif-dev libpng-dev libtiff-dev libwebp-dev libxlsxwriter-dev
  # vector pages and HEIF pictures: PDF page boxes (qpdf), PDF tiles (poppler), HEIC/AVIF
  libqpdf-dev libpoppler-qt6-dev libheif-dev
  # CorelDRAW pages (libcdr reads them through librevenge; its tools check the tests)
  libcdr-dev librevenge-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool imagemagick libimage-exiftool-perl poppler-utils libheif-examples
  libcdr-tools
  python3 python3-pil python3-openpyxl python3-gi gir1.2-glib-2.0 desktop-file-utils
  # the browse benchmark compares with vipsthumbnail; the print-shop corpus takes
  # its CMYK profile from ghostscript
  libvips-tools ghostscript
  # scanning over a slow share (bench/scan/latency.sh builds latencyfs with these)
  fuse3 libfuse3-dev
  # install and package checks (desktop entry, metainfo, .deb); manual pages (scdoc
  # turns docs/man/*.scd into roff, man-db reads them back in the tests)
  appstream dpkg-dev lintian scdoc man-db
  # fonts for the Chinese interface, desktop integration, locales for the locale tests
  fonts-arphic-uming fonts-wqy-microhei xdg-utils locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The locale tests run under de_DE.UTF-8 (decimal comma).
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating de_DE.UTF-8"
  if ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
