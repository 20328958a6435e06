#!/usr/bin/env bash
# tabulon.exe under wine with the "windows" platform on the X display in $DISPLAY,
# started on FOLDER as the folder action starts it: it scans the folder, its log
# (read back through the clipboard) says how many files it found, its table
# (exported as text through the window's own 导出 menu) holds the folder's pictures,
# and it closes cleanly on Alt+F4 (exit status 0).
#
# Usage: tests/windows/window_smoke.sh WINE TABULON.EXE FOLDER [SCREENSHOT.png]
# FOLDER holds one picture, 照片.jpg, of 10 × 15 cm.
set -euo pipefail
wine=$1 exe=$2 folder=$3 screenshot=${4:-}
fail() { echo "window smoke test: $*" >&2; exit 1; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }
name=$(basename "$folder")

"$wine" "$exe" "$(winpath "$folder")" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 240); do
  window=$(xdotool search --onlyvisible --name '图片尺寸统计工具' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || fail "tabulon.exe ended before its window showed"
  sleep 0.25
done
[ -n "$window" ] || fail "no window within 60 s"
xdotool windowmove "$window" 0 0 windowsize "$window" 1000 640 windowactivate --sync "$window" 2>/dev/null ||
  true

# Positions inside the window laid out at 1000 × 640 (the main window's default
# layout; a change of layout shows here first).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
log_area=(500 230)
export_button=(185 22)
first_row=(300 392)

# The log: "共1个文件，扫描完毕。" once the scan is done.
log_text=""
for _ in $(seq 60); do
  click "${log_area[@]}"
  xdotool key --window "$window" ctrl+a ctrl+c
  sleep 0.3
  log_text=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true)
  grep -q '扫描完毕' <<<"$log_text" && break
  sleep 0.5
done
grep -qF '共1个文件，扫描完毕。' <<<"$log_text" || fail "the log says: $log_text"
# The window as a user sees it, its first row selected.
click "${first_row[@]}"
[ -z "$screenshot" ] || import -window root -crop 1000x640+0+0 +repage "$screenshot"

# The table as text: 导出 → 导出数据为txt文件, a file name typed into the save dialog.
export_file=$(dirname "$folder")/export.txt
rm -f "$export_file"
click "${export_button[@]}"
xdotool key --window "$window" Down Return
sleep 2
xdotool key End shift+Home BackSpace  # the name the dialog offers
xdotool type --delay 20 "$(winpath "$export_file")"
xdotool key Return
for _ in $(seq 40); do [ -s "$export_file" ] && break; sleep 0.25; done
[ -s "$export_file" ] || fail "no text export"
# "导出成功，是否现在查看导出内容？": no.
sleep 1
xdotool key Escape
exported=$(iconv -f GB18030 -t UTF-8 "$export_file" | tr -d '\r')
grep -qP "^1\\s+${name}\\s+照片\\.jpg\\s+0\\.75\\s+10\\.00\\s+15\\.00\\s+1\\s" <<<"$exported" ||
  fail "the text export holds: $exported"

xdotool key --window "$window" alt+F4
status=0
for _ in $(seq 80); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
kill -0 "$pid" 2>/dev/null && fail "the window did not close on Alt+F4"
wait "$pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "tabulon.exe exited with $status"
echo "window smoke test: scanned, exported and closed"
