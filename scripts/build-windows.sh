#!/usr/bin/env bash
# Builds tabulon_core, the core tests, tabulon-cli and ambrel for 64-bit Windows with
# Debian's mingw-w64 cross compiler and runs the tests under wine64.
#
# The picture and workbook libraries and GoogleTest have no mingw-w64 packages, so they
# are cross-built as static libraries from Debian's own source packages, at the versions
# the Linux build uses, into a cache outside the clone keyed by those versions:
#   ${TABULON_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tabulon-mingw}/<key>/
# A second run reuses it. The wine prefix lives in the cache too.
#
# Usage: scripts/build-windows.sh [--no-tests | --libraries-only]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
run_tests=1 libraries_only=0
case "${1:-}" in
  --no-tests) run_tests=0 ;;
  --libraries-only) libraries_only=1 ;;
esac

log() { echo "build-windows: $*"; }
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
jobs=$(nproc)

# --- toolchain -------------------------------------------------------------------
PACKAGES=(g++-mingw-w64-x86-64-posix wine64 libz-mingw-w64-dev dpkg-dev cmake ninja-build
          locales unzip nsis xvfb x11-utils xdotool xclip imagemagick fonts-wqy-microhei
          qt6-translations-l10n libheif-examples)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# wine takes its ANSI code page from the locale it runs in, and needs that locale
# on the host to read file names: zh_CN.UTF-8 gives code page 936, C.UTF-8 1252.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  log "generating zh_CN.UTF-8"
  if ! grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi

# --- library versions: the source packages of what the Linux build links ------------
# dev package -> source package, version as installed on this machine.
# Qt's come last, base first: the modules are built against it.
DEV_PACKAGES=(libjpeg62-turbo-dev libpng-dev libtiff-dev libexif-dev libwebp-dev
              libxlsxwriter-dev googletest qt6-base-dev qt6-image-formats-plugins)
declare -A SRC_VERSION
sources=()
for dev in "${DEV_PACKAGES[@]}"; do
  line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$dev" 2>/dev/null) || {
    echo "build-windows: $dev is not installed; run scripts/install-deps.sh first" >&2
    exit 1
  }
  src=${line%% *}
  SRC_VERSION[$src]=${line#* }
  sources+=("$src")
done
# Libraries added after the set above: they stay out of the cache key, so adding one
# does not build Qt again. Each one's stamp holds its version and recipe instead, and
# it alone is built again when either changes. In build order.
ADDED_DEV_PACKAGES=(libqpdf-dev libde265-dev libx265-dev libheif-dev)
added_sources=()
for dev in "${ADDED_DEV_PACKAGES[@]}"; do
  line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$dev" 2>/dev/null) || {
    echo "build-windows: $dev is not installed; run scripts/install-deps.sh first" >&2
    exit 1
  }
  src=${line%% *}
  SRC_VERSION[$src]=${line#* }
  added_sources+=("$src")
done
declare -A IS_ADDED
for src in "${added_sources[@]}"; do IS_ADDED[$src]=1; done

# Bump when the way all the libraries are built changes.
RECIPE=1
# Bump one library's number when only its own recipe changes: that library alone
# is built again (its stamp holds the number it was built with; none means 1).
declare -A LIB_RECIPE=([libxlsxwriter]=2)
lib_recipe() { echo "${LIB_RECIPE[$1]:-1}"; }
# What a library's stamp holds once built: its recipe number, and for an added
# library its version too (the key does not cover it).
stamp_text() {
  if [ -n "${IS_ADDED[$1]:-}" ]; then
    echo "$(lib_recipe "$1") ${SRC_VERSION[$1]}"
  else
    lib_recipe "$1"
  fi
}
is_built() {
  local stamp=$cache/stamps/$1.built built
  [ -e "$stamp" ] || return 1
  built=$(cat "$stamp")
  [ "${built:-1}" = "$(stamp_text "$1")" ]
}
# Unpacked sources of the version wanted (an added library's may be of an older one).
is_unpacked() {
  local mark=$cache/src/$1.unpacked
  [ -e "$mark" ] || return 1
  [ -z "${IS_ADDED[$1]:-}" ] || [ "$(cat "$mark")" = "${SRC_VERSION[$1]}" ]
}
compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
key_text="recipe=$RECIPE gcc=$compiler_version zlib=$zlib_version"
for src in "${sources[@]}"; do key_text+=" $src=${SRC_VERSION[$src]}"; done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
cache_root=${TABULON_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tabulon-mingw}
cache=$cache_root/$key
prefix=$cache/prefix
mkdir -p "$cache/src" "$cache/build" "$prefix" "$cache/stamps"
printf '%s\n' "$key_text" >"$cache/KEY"

# --- deb-src entries, derived from the machine's own apt sources ---------------------
# Every deb822 stanza of type "deb" gets a twin of type "deb-src" in a file this script
# owns; one-line "deb" entries become "deb-src" lines. Nothing names a host here.
debsrc_file=/etc/apt/sources.list.d/tabulon-deb-src.sources
ensure_deb_src() {
  local tmp
  tmp=$(mktemp)
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$f" = "$debsrc_file" ] && continue
    awk '
      function flush() {
        if (n > 0 && is_deb && !has_src) {
          print "Types: deb-src"
          for (i = 1; i <= n; i++) if (lines[i] !~ /^Types:/) print lines[i]
          print ""
        }
        n = 0; is_deb = 0; has_src = 0
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      {
        lines[++n] = $0
        if ($0 ~ /^Types:/) {
          if ($0 ~ /[ \t]deb([ \t]|$)/) is_deb = 1
          if ($0 ~ /deb-src/) has_src = 1
        }
      }
      END { flush() }' "$f" >>"$tmp"
  done
  local list_tmp
  list_tmp=$(mktemp)
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$f" >>"$list_tmp"
  done
  if [ -s "$list_tmp" ]; then
    # One-line entries go into their own .list file beside the deb822 one.
    if ! cmp -s "$list_tmp" "${debsrc_file%.sources}.list"; then
      $SUDO cp "$list_tmp" "${debsrc_file%.sources}.list"
      debsrc_changed=1
    fi
  fi
  rm -f "$list_tmp"
  if [ -s "$tmp" ] && ! cmp -s "$tmp" "$debsrc_file"; then
    $SUDO cp "$tmp" "$debsrc_file"
    $SUDO chmod 644 "$debsrc_file"
    debsrc_changed=1
  fi
  rm -f "$tmp"
}

fetch_sources() {
  local need=()
  local src
  for src in "${sources[@]}" "${added_sources[@]}"; do
    is_built "$src" && continue
    is_unpacked "$src" && continue
    need+=("$src=${SRC_VERSION[$src]}")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  debsrc_changed=0
  ensure_deb_src
  if [ "$debsrc_changed" = 1 ] || ! apt-cache showsrc "${need[0]%%=*}" >/dev/null 2>&1; then
    log "updating the package lists (deb-src)"
    $SUDO apt-get update -qq
  fi
  local wanted
  for wanted in "${need[@]}"; do
    src=${wanted%%=*}
    local want=${wanted#*=} got=""
    local v
    rm -rf "$cache/src/$src"
    mkdir -p "$cache/src/$src"
    for v in $(source_versions "$src" "$want"); do
      if [ "$v" != "$want" ]; then
        log "$src $want cannot be fetched; trying $v (same upstream version)"
      fi
      # apt's sandbox user cannot write into the cache; the warning says so.
      if (cd "$cache/src/$src" && apt-get source -qq "$src=$v" >/dev/null 2>"$cache/src/$src.log"); then
        got=$v
        break
      fi
      rm -rf "${cache:?}/src/$src"/*
    done
    if [ -z "$got" ]; then
      cat "$cache/src/$src.log" >&2
      echo "build-windows: cannot fetch the sources of $src $want" >&2
      exit 1
    fi
    log "fetched $src $got"
    echo "$src $got" >>"$cache/FETCHED"
    echo "${SRC_VERSION[$src]}" >"$cache/src/$src.unpacked"
  done
}

# The installed version first, then the other source versions of the same upstream
# release the archive offers (later Debian revisions, security fixes), newest first.
source_versions() {
  local src=$1 want=$2 v
  local upstream=${want#*:}
  upstream=${upstream%-*}
  echo "$want"
  apt-cache showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | sort -u |
    while read -r v; do
      local u=${v#*:}
      u=${u%-*}
      [ "$u" = "$upstream" ] && [ "$v" != "$want" ] && echo "$v"
    done | sort -r -V
}

# --- static libraries ---------------------------------------------------------------
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triplet=x86_64-w64-mingw32
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/$triplet/lib/pkgconfig
unset PKG_CONFIG_PATH

src_dir() { find "$cache/src/$1" -mindepth 1 -maxdepth 1 -type d | head -n1; }

# cmake_lib SOURCE-PACKAGE [SUBDIR] -- CMAKE-ARGS...: configure, build and install one
# library with the toolchain file, Release, static.
cmake_lib() {
  local src=$1 sub=$2
  shift 3
  local dir
  dir=$(src_dir "$src")/$sub
  rm -rf "$cache/build/$src"
  cmake -S "$dir" -B "$cache/build/$src" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTABULON_MINGW_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= \
    "$@" >"$cache/build/$src.configure.log" 2>&1 ||
    { cat "$cache/build/$src.configure.log" >&2; return 1; }
}
cmake_install() {
  local src=$1
  shift
  cmake --build "$cache/build/$src" --parallel "$jobs" "$@" >"$cache/build/$src.build.log" 2>&1 ||
    { tail -n 40 "$cache/build/$src.build.log" >&2; return 1; }
}

build_libjpeg_turbo() {
  # The v6b interface the Linux build's libjpeg62-turbo has; no SIMD (no nasm), no tools.
  cmake_lib libjpeg-turbo "" -- -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_ARITH_ENC=OFF -DWITH_JAVA=OFF
  cmake_install libjpeg-turbo --target jpeg-static
  local b=$cache/build/libjpeg-turbo s
  s=$(src_dir libjpeg-turbo)
  install -D -m644 "$b/libjpeg.a" "$prefix/lib/libjpeg.a"
  mkdir -p "$prefix/include"
  install -m644 "$b/jconfig.h" "$s/jerror.h" "$s/jmorecfg.h" "$s/jpeglib.h" -t "$prefix/include"
  write_pc libjpeg "${SRC_VERSION[libjpeg-turbo]}" "-ljpeg" ""
}

build_libpng() {
  cmake_lib libpng1.6 "" -- -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
    -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_FILES=OFF
  cmake_install libpng1.6 --target install
}

build_tiff() {
  # Only the directory reading the header readers use: no codecs, tools or docs.
  cmake_lib tiff "" -- -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF \
    -Dtiff-docs=OFF -Dtiff-deprecated=OFF -Dcxx=OFF -Dzlib=OFF -Dlibdeflate=OFF \
    -Dpixarlog=OFF -Djpeg=OFF -Dold-jpeg=OFF -Djpeg12=OFF -Djbig=OFF -Dlerc=OFF \
    -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dwin32-io=ON
  cmake_install tiff --target install
}

build_libwebp() {
  cmake_lib libwebp "" -- -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
    -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
    -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
    -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
    -DWEBP_ENABLE_SIMD=ON -DWEBP_NEAR_LOSSLESS=OFF
  cmake_install libwebp --target install
}

build_libxlsxwriter() {
  # Its own temporary files, in the folder the workbook options name: the C
  # run-time's tmpfile() makes them in the drive's root, which only an
  # administrator may write to.
  cmake_lib libxlsxwriter "" -- -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    -DUSE_SYSTEM_MINIZIP=OFF -DUSE_STANDARD_TMPFILE=OFF
  cmake_install libxlsxwriter --target install
  if [ ! -e "$prefix/lib/pkgconfig/xlsxwriter.pc" ]; then
    write_pc xlsxwriter "${SRC_VERSION[libxlsxwriter]}" "-lxlsxwriter" "zlib"
  fi
}

build_googletest() {
  cmake_lib googletest "" -- -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_build_tests=OFF \
    -Dgtest_build_samples=OFF
  cmake_install googletest --target install
}

build_libexif() {
  # The release has no generated configure script and the library needs nothing
  # from one: its C files are compiled directly, without translations.
  local s b=$cache/build/libexif f
  s=$(src_dir libexif)
  rm -rf "$b"
  mkdir -p "$b/obj"
  cat >"$b/config.h" <<'CONFIG'
#define GETTEXT_PACKAGE "libexif-12"
#define LOCALEDIR ""
CONFIG
  # What configure generates for a C99 compiler.
  mkdir -p "$b/libexif"
  printf '#include <stdint.h>\n' >"$b/libexif/_stdint.h"
  for f in "$s"/libexif/*.c "$s"/libexif/*/*.c; do
    echo "$f"
  done | xargs -P "$jobs" -I{} sh -c \
    'f={}; o="$0/obj/$(echo "${f#$1/}" | tr / _).o"; '"$triplet"'-gcc-posix -O2 -I"$0" -I"$1" -c "$f" -o "$o"' \
    "$b" "$s" >"$b.build.log" 2>&1 || { tail -n 40 "$b.build.log" >&2; return 1; }
  rm -f "$prefix/lib/libexif.a"
  $triplet-ar rcs "$prefix/lib/libexif.a" "$b"/obj/*.o
  mkdir -p "$prefix/include/libexif"
  (cd "$s/libexif" && for f in exif-*.h exif.h; do
     [ "$f" = exif-mnote-data-priv.h ] || install -m644 "$f" "$prefix/include/libexif/"
   done)
  install -m644 "$b/libexif/_stdint.h" "$prefix/include/libexif/"
  write_pc libexif "${SRC_VERSION[libexif]}" "-lexif" ""
}

# write_pc NAME VERSION LIBS REQUIRES
write_pc() {
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 (static, cross-built for Windows)
Version: ${2#*:}
Requires.private: $4
Libs: -L\${libdir} $3
Cflags: -I\${includedir}
PC
}

# shellcheck source=scripts/windows/qt.sh
source "$root/scripts/windows/qt.sh"
# shellcheck source=scripts/windows/documents.sh
source "$root/scripts/windows/documents.sh"

build_libs() {
  local src fn
  for src in "${sources[@]}" "${added_sources[@]}"; do
    is_built "$src" && continue
    case $src in
      libjpeg-turbo) fn=build_libjpeg_turbo ;;
      libpng1.6) fn=build_libpng ;;
      tiff) fn=build_tiff ;;
      libexif) fn=build_libexif ;;
      libwebp) fn=build_libwebp ;;
      libxlsxwriter) fn=build_libxlsxwriter ;;
      googletest) fn=build_googletest ;;
      qt6-base) fn=build_qt_base ;;
      qt6-imageformats) fn=build_qt_imageformats ;;
      qpdf) fn=build_qpdf ;;
      libde265) fn=build_libde265 ;;
      x265) fn=build_x265 ;;
      libheif) fn=build_libheif ;;
      *) echo "build-windows: no recipe for $src" >&2; exit 1 ;;
    esac
    log "building $src ${SRC_VERSION[$src]}"
    $fn
    stamp_text "$src" >"$cache/stamps/$src.built"
  done
}

fetch_sources
build_libs
install_qt_translation
log "libraries ready in $cache"
[ "$libraries_only" = 0 ] || exit 0

# --- the project ----------------------------------------------------------------------
build=$root/build-windows
# The icon is drawn from its SVG by a tool built for this machine with Debian's Qt
# (Qt's SVG module is not cross-built).
host_tools=$root/build-windows-host
cmake -S "$root/src/gui/res/render_icon" -B "$host_tools" -G Ninja -Wno-dev \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$host_tools" --parallel "$jobs" >/dev/null
# pkg-config's answers are kept in the CMake cache: a cache made against another
# library prefix (another key or cache folder) is configured afresh.
if [ "$(cat "$build/.tabulon-mingw-prefix" 2>/dev/null)" != "$prefix" ]; then
  rm -f "$build/CMakeCache.txt"
fi
cmake -S "$root" -B "$build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTABULON_MINGW_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DTABULON_BUILD_GUI=ON -DTABULON_PDF=ON \
  -DCMAKE_PREFIX_PATH="$qt_prefix" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DTABULON_RENDER_ICON="$host_tools/tabulon-render-icon" \
  -DTABULON_TEST_FONT_DIR=/usr/share/fonts/truetype/wqy \
  -DTABULON_BUILD_BENCH=OFF -DTABULON_BUILD_TESTS=ON -DPKG_CONFIG_ARGN=--static >/dev/null
printf '%s\n' "$prefix" >"$build/.tabulon-mingw-prefix"
cmake --build "$build" --parallel "$jobs"

# --- the installer and the portable .zip ------------------------------------------------
# shellcheck source=scripts/windows/package.sh
source "$root/scripts/windows/package.sh"
make_windows_packages
[ "$run_tests" = 1 ] || exit 0

# --- tests under wine ---------------------------------------------------------------
# The prefix lives in the cache; wineboot sets it up once, quietly, without a display.
export WINEPREFIX=$cache_root/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
# Programs built here find Qt's and the compiler's DLLs on wine's search path.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
WINEPATH="$(winpath "$qt_prefix/bin");$(winpath "$(dirname "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")")"
WINEPATH+=";$(winpath /usr/$triplet/lib)"
export WINEPATH
wine=/usr/lib/wine/wine64
run_wine() { "$root/scripts/windows/run-under-wine.sh" "$wine" "$@"; }
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  log "initialising the wine prefix"
  "$wine" wineboot -i >/dev/null 2>&1 || true
fi
# No lingering server: wine's services start with the first program and would hold
# its output pipe open, so ctest would wait for them. Each run starts only once the
# last server has gone: a program that connects to a server shutting down fails with
# "recvmsg: Connection reset by peer".
wineserver=/usr/lib/wine/wineserver

# Every test in a Western system locale (code page 1252, where Chinese names are
# outside the ANSI code page), the tests of names and paths again in a Chinese one
# (936).
log "running the tests under wine, code page 1252"
"$wineserver" -w
(cd "$build" && LC_ALL=C.UTF-8 ctest --output-on-failure --timeout 600 --parallel "$jobs")
log "running the tests of names and paths under wine, code page 936"
"$wineserver" -w
(cd "$build" && LC_ALL=zh_CN.UTF-8 ctest --output-on-failure --timeout 600 --parallel "$jobs" \
   -R '^(core_text_tests|core_fs_tests|core_settings_tests|core_export_tests|core_measure_tests|core_scan_tests|cli_.*|gui_scan_page_tests|gui_browse_page_tests)$')

# The exports of one deep Chinese-named tree, against the Linux program's.
linux_cli=""
for candidate in "$root/build-debug/bin/tabulon-cli" "$root/build/bin/tabulon-cli"; do
  if [ -x "$candidate" ]; then linux_cli=$candidate; break; fi
done
if [ -n "$linux_cli" ]; then
  "$wineserver" -w
  TABULON_WINE=$wine "$root/scripts/compare-windows-exports.sh" "$linux_cli" \
    "$build/bin/tabulon-cli.exe" zh_CN.UTF-8 C.UTF-8
else
  log "exports not compared with Linux's: no Linux tabulon-cli (scripts/test.sh builds one)"
fi

# ambrel end to end: the registry as "reg" shows it, before, after AddReg and after
# DelReg; a second DelReg finds nothing.
log "ambrel under wine"
"$wineserver" -w
ambrel=$build/bin/ambrel.exe
key='HKCR\Directory\shell\tabulon'
registry_text() {  # a key (default: ours) as a .reg export, UTF-8, or nothing when missing
  local out=$build/ambrel-export.reg key=${1:-$key}
  rm -f "$out"
  # Drive Z: is the host's root in a wine prefix.
  if "$wine" reg export "$key" "Z:${out//\//\\}" /y >/dev/null 2>&1; then
    iconv -f UTF-16 -t UTF-8 "$out" | tr -d '\r'
  fi
}
fail() { echo "build-windows: ambrel: $*" >&2; exit 1; }
[ -z "$(registry_text)" ] || run_wine "$ambrel" DelReg >/dev/null
# Windows always has the folder verbs' key; a fresh wine prefix may not.
"$wine" reg add 'HKCR\Directory\shell' /f >/dev/null 2>&1
before=$(registry_text 'HKCR\Directory')
program='D:\工具\Tabulon.exe'
run_wine "$ambrel" "AddReg-$program" >/dev/null || fail "AddReg did not exit with 0"
added=$(registry_text)
expected_caption='@="用Orvane尺寸统计工具扫描..."'
expected_command='@="\"D:\\工具\\Tabulon.exe\" \"%1\""'
grep -qxF "$expected_caption" <<<"$added" || fail "caption missing after AddReg: $added"
grep -qxF '[HKEY_CLASSES_ROOT\Directory\shell\tabulon\command]' <<<"$added" ||
  fail "command key missing after AddReg: $added"
grep -qxF "$expected_command" <<<"$added" || fail "command value wrong after AddReg: $added"
out=$(run_wine "$ambrel" DelReg | tr -d '\r') || fail "DelReg did not exit with 0"
[ -z "$out" ] || fail "first DelReg printed: $out"
[ -z "$(registry_text)" ] || fail "the key is still there after DelReg"
[ "$(registry_text 'HKCR\Directory')" = "$before" ] ||
  fail "HKEY_CLASSES_ROOT\\Directory differs from before AddReg"
out=$(run_wine "$ambrel" DelReg | tr -d '\r')
[ "$out" = "Key not found." ] || fail "second DelReg printed '$out', not 'Key not found.'"
log "ambrel: AddReg and DelReg leave the registry as it was"

# The installer in a fresh wine prefix of its own, and the installed window program
# on a virtual display (its screenshot is kept beside the packages).
log "the installer under wine"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
unset WINEPREFIX
"$root/tests/windows/installer_test.sh" "$build/Tabulon-$version-setup.exe" "$build/windows-main-window.png"
log "done"
