#!/usr/bin/env bash
# Scans one Chinese-named order tree, deeper than the Windows path limit, with the
# Linux tabulon-cli and with the Windows one under wine, exports the table as text
# and as a workbook into a Chinese-named folder, and compares the exports: they
# must be equal but for the folder separators ("\" against "/"). Both programs scan
# the same relative folder from the same working folder, so the paths in the
# exports are the same text. A link back to the top folder (made on the host: the
# wine drive shows it as a folder) must be skipped by both.
#
# Usage: scripts/compare-windows-exports.sh LINUX-CLI WINDOWS-CLI.exe LOCALE...
#   Each LOCALE (zh_CN.UTF-8: code page 936; C.UTF-8: code page 1252) is the
#   locale wine runs in, which sets its ANSI code page; WINEPREFIX is used as set.
set -euo pipefail
export LC_ALL=C.UTF-8  # character counts; wine gets its locale per run
root=$(cd "$(dirname "$0")/.." && pwd)
linux_cli=$(realpath "$1")
windows_cli=$(realpath "$2")
shift 2
wine=${TABULON_WINE:-/usr/lib/wine/wine64}
run_wine() { "$root/scripts/windows/run-under-wine.sh" "$wine" "$@"; }
log() { echo "compare-windows-exports: $*"; }
fail() { echo "compare-windows-exports: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
order="订单 王先生"
level="客户资料二零二四年十二月照片"
mkdir -p "$work/$order"
# Small pictures of known size and resolution (PNG with a pHYs chunk, GIF).
python3 - "$work/$order" <<'PY'
import struct, sys, zlib
from pathlib import Path

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def png(width, height, dpi):
    ppm = round(dpi / 0.0254)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"pHYs", struct.pack(">IIB", ppm, ppm, 1))
            + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b""))

def gif(width, height):
    return b"GIF89a" + struct.pack("<HH", width, height) + b"\x00\x00\x00;"

base = Path(sys.argv[1])
(base / "精修").mkdir()
for name, data in [("IMG_2.png", png(3000, 4500, 300)), ("IMG_10.png", png(3000, 4500, 300)),
                   ("海报_A2.png", png(4961, 7016, 300)), ("证件照.gif", gif(390, 567)),
                   ("全家福.png", png(7200, 4800, 240)), ("精修/婚纱_01.png", png(3600, 5400, 300)),
                   ("精修/婚纱_02.gif", gif(3600, 5400)), ("精修/写真😀.png", png(5400, 3600, 300)),
                   ("说明.txt", b"not a picture")]:
    (base / name).write_bytes(data)
PY
# Copies of two pictures ever deeper, to past 300 characters below the drive.
deep="$work/$order"
depth=0
while [ "$(printf '%s' "Z:$deep" | wc -m)" -le 320 ]; do
  deep="$deep/$level"
  depth=$((depth + 1))
  mkdir -p "$deep"
  cp "$work/$order/证件照.gif" "$deep/第${depth}层.gif"
done
cp "$work/$order/全家福.png" "$deep/カナ😀.png"
ln -s .. "$work/$order/精修/回到上层"
mkdir -p "$work/导出 文件夹" "$work/config"

# The Linux exports.
(cd "$work" && TABULON_CONFIG_DIR="$work/config" "$linux_cli" scan --subfolders \
   --format txt --output "导出 文件夹/清单.txt" "$order" &&
 TABULON_CONFIG_DIR="$work/config" "$linux_cli" scan --subfolders \
   --format xlsx --output "导出 文件夹/清单.xlsx" "$order") || fail "the Linux scan failed"
rows=$(iconv -f GB18030 -t UTF-8 "$work/导出 文件夹/清单.txt" | grep -c '\.\(gif\|png\)' || true)
[ "$rows" -eq $((8 + depth + 1)) ] || fail "the Linux export has $rows rows, not $((8 + depth + 1))"
mkdir "$work/linux-xlsx"
(cd "$work/linux-xlsx" && unzip -q "../导出 文件夹/清单.xlsx")
iconv -f GB18030 -t UTF-8 "$work/导出 文件夹/清单.txt" >"$work/linux.txt"

# Everything but the separators, in UTF-8 (a GB18030 character may hold the
# byte of "\").
to_slashes() { sed 's#\\#/#g' "$1"; }

windows_config="Z:${work//\//\\}\\config"
for locale in "$@"; do
  log "wine in $locale"
  rm -f "$work/导出 文件夹/清单-windows."*
  (cd "$work" && LC_ALL=$locale TABULON_CONFIG_DIR="$windows_config" run_wine "$windows_cli" \
     scan --subfolders --format txt --output '导出 文件夹\清单-windows.txt' "$order" &&
   LC_ALL=$locale TABULON_CONFIG_DIR="$windows_config" run_wine "$windows_cli" \
     scan --subfolders --format xlsx --output '导出 文件夹\清单-windows.xlsx' "$order") ||
    fail "the Windows scan failed in $locale"
  iconv -f GB18030 -t UTF-8 "$work/导出 文件夹/清单-windows.txt" | to_slashes /dev/stdin \
    >"$work/windows.txt"
  diff -u "$work/linux.txt" "$work/windows.txt" >&2 ||
    fail "the text exports differ in $locale"
  rm -rf "$work/windows-xlsx"
  mkdir "$work/windows-xlsx"
  (cd "$work/windows-xlsx" && unzip -q "../导出 文件夹/清单-windows.xlsx")
  # The document properties hold the time of writing; every other part is compared.
  (cd "$work/linux-xlsx" && find . -type f ! -path ./docProps/core.xml | sort) >"$work/parts"
  (cd "$work/windows-xlsx" && find . -type f ! -path ./docProps/core.xml | sort) |
    cmp -s - "$work/parts" || fail "the workbooks hold different parts in $locale"
  while read -r part; do
    to_slashes "$work/windows-xlsx/$part" | cmp -s - "$work/linux-xlsx/$part" ||
      fail "workbook part $part differs in $locale"
  done <"$work/parts"
  log "text and workbook exports equal to Linux's in $locale ($rows rows, $(wc -m <<<"Z:$deep") characters deep)"
done
