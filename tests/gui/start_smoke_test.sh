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

# Again with the settings lock held by another process: the save at closing gives
# up, and on a signal no box waits for an answer; the program still ends.
flock "$dir/config/.Config.dat.lock" sleep 60 &
holder=$!
trap 'kill "$holder" 2>/dev/null; rm -rf "$dir"' EXIT
"$tabulon" &
pid=$!
sleep 3
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; echo "did not end with the lock held"; exit 1; fi
echo "start smoke test passed"
