#!/usr/bin/env bash
# Starts the real program offscreen on a folder, lets it run, then ends it with
# SIGTERM as a session logout does: it must still be running, exit cleanly and
# have written its column widths.
set -euo pipefail
tabulon=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/config" "$dir/照片 folder"
export TABULON_CONFIG_DIR=$dir/config QT_QPA_PLATFORM=offscreen
"$tabulon" "$dir/照片 folder" &
pid=$!
sleep 3
kill -0 "$pid" || { echo "tabulon ended early"; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
grep -q '^blFloderName=200' "$dir/config/Config.dat" || { echo "column widths not saved"; exit 1; }
echo "start smoke test passed"
