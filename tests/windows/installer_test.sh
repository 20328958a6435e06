#!/usr/bin/env bash
# The Windows installer end to end under wine, in a fresh wine prefix: a silent
# install (/S), its files, Start-menu entry and registry keys; the installed
# tabulon-cli.exe and tabulon.exe on a folder with a Chinese name (the window
# program on a virtual display, scanning, exporting its table as text and closing
# cleanly); then a silent uninstall that leaves no file and no key of ours, only
# the settings the user made.
#
# Usage: tests/windows/installer_test.sh SETUP.EXE [SCREENSHOT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1")
screenshot=${2:-}

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  WINEPREFIX=$work/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "installer test: $*" >&2; exit 1; }
step() { echo "installer test: $*"; }

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
wine=/usr/lib/wine/wine64
# The installed programs print on every run; the installer and the uninstaller,
# which print nothing even when they fail, run without a retry.
run_wine() { "$here/../../scripts/windows/run-under-wine.sh" "$wine" "$@"; }
# A display for the window program; wine needs one from the start of the prefix.
display_number=$(( 90 + RANDOM % 100 ))
Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display_number"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

step "a fresh wine prefix"
"$wine" wineboot -i >/dev/null 2>&1 || true
# A Chinese-named folder with one picture of 10 × 15 cm at 300 dpi.
folder=$work/订单照片
mkdir -p "$folder"
convert -size 1181x1772 xc:skyblue -density 300 -units PixelsPerInch "$folder/照片.jpg"
winfolder="Z:${folder//\//\\}"

step "silent install"
"$wine" "$setup" /S || fail "the installer exited with $?"
install_dir=$WINEPREFIX/drive_c/Program\ Files/Tabulon
for f in bin/tabulon.exe bin/tabulon-cli.exe bin/ambrel.exe bin/Qt6Core.dll bin/Qt6Widgets.dll \
         bin/Qt6PrintSupport.dll bin/libstdc++-6.dll bin/qt.conf plugins/platforms/qwindows.dll \
         plugins/styles/qwindowsvistastyle.dll translations/qtbase_zh_CN.qm doc/README.md \
         tabulon.ico Uninstall.exe; do
  [ -f "$install_dir/$f" ] || fail "$f is not installed"
done
start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
[ -f "$start_menu/图片尺寸统计工具.lnk" ] || fail "no Start-menu entry"

registry_text() {  # a key as a .reg export, UTF-8, or nothing when missing
  local out=$work/export.reg
  rm -f "$out"
  if "$wine" reg export "$1" "Z:${out//\//\\}" /y /reg:64 >/dev/null 2>&1; then
    iconv -f UTF-16 -t UTF-8 "$out" | tr -d '\r'
  fi
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tabulon'
entry=$(registry_text "$uninstall_key")
for line in '"DisplayName"="图片尺寸统计工具"' '"Publisher"="Tabulon"' \
            '"DisplayIcon"="C:\\Program Files\\Tabulon\\tabulon.ico"' \
            '"UninstallString"="\"C:\\Program Files\\Tabulon\\Uninstall.exe\""'; do
  grep -qxF "$line" <<<"$entry" || fail "uninstall entry lacks $line: $entry"
done
grep -q '^"DisplayVersion"="[0-9][0-9.]*"$' <<<"$entry" || fail "no version in: $entry"
grep -q '^"EstimatedSize"=dword:0000[0-9a-f]\{4\}$' <<<"$entry" || fail "no size in: $entry"
action=$(registry_text 'HKCR\Directory\shell\tabulon')
grep -qxF '@="\"C:\\Program Files\\Tabulon\\bin\\tabulon.exe\" \"%1\""' <<<"$action" ||
  fail "the folder action does not start the installed program: $action"

step "the installed tabulon-cli.exe"
table=$(run_wine "$install_dir/bin/tabulon-cli.exe" scan "$winfolder" | tr -d '\r')
grep -qP '^1\t订单照片\t照片\.jpg\t0\.75\t10\.00\t15\.00\t1\t' <<<"$table" ||
  fail "tabulon-cli scan gave: $table"

step "PDF and HEIC through the installed tabulon-cli.exe"
# An A4 page and a 1200 × 900 HEIC without a resolution (96 dpi), in a folder of
# their own: the window test's folder holds one picture.
documents=$work/文档
mkdir -p "$documents"
printf '%s\n' '%PDF-1.4' '1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj' \
  '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj' \
  '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] >> endobj' \
  'trailer << /Root 1 0 R >>' '%%EOF' >"$documents/海报.pdf"
convert -size 1200x900 xc:orange "$work/phone.png"
heif-enc -q 50 -o "$documents/手机.heic" "$work/phone.png" >/dev/null
table=$(run_wine "$install_dir/bin/tabulon-cli.exe" scan "Z:${documents//\//\\}" 2>/dev/null | tr -d '\r')
grep -qP '^[12]\t文档\t手机\.heic\t3\.78\t31\.75\t23\.81\t1\t1200×900\t96\t' <<<"$table" ||
  fail "tabulon-cli scan of a HEIC gave: $table"
grep -qP '^[12]\t文档\t海报\.pdf\t3\.12\t21\.00\t29\.70\t1\t矢量页面\t\t' <<<"$table" ||
  fail "tabulon-cli scan of a PDF gave: $table"

step "the installed tabulon.exe on a virtual display"
"$here/window_smoke.sh" "$wine" "$install_dir/bin/tabulon.exe" "$folder" "$screenshot"
# An installed copy keeps its settings in %APPDATA%\Tabulon, never beside itself.
appdata=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Tabulon
[ -f "$appdata/Config.dat" ] || fail "no settings in %APPDATA%\\Tabulon"
[ ! -e "$install_dir/bin/Config.dat" ] || fail "settings were written into the program folder"

step "silent uninstall"
"$wine" "$install_dir/Uninstall.exe" /S || fail "the uninstaller exited with $?"
# The uninstaller runs on from a copy of itself: wait for it to finish.
for _ in $(seq 300); do [ -e "$install_dir" ] || break; sleep 0.2; done
[ ! -e "$install_dir" ] || fail "left behind: $(cd "$install_dir" && find . | head)"
[ ! -e "$start_menu/图片尺寸统计工具.lnk" ] || fail "the Start-menu entry is left"
[ -z "$(registry_text "$uninstall_key")" ] || fail "the uninstall entry is left"
[ -z "$(registry_text 'HKCR\Directory\shell\tabulon')" ] || fail "the folder action is left"
[ -f "$appdata/Config.dat" ] || fail "the user's settings were removed"
step "passed"
