#!/usr/bin/env bash
# Starts the real program offscreen on a folder holding one picture, waits until
# the start scan has read that picture, then ends it with SIGTERM as a session
# logout does: it must still be running, exit cleanly and have written its
# column widths.
set -euo pipefail
tabulon=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/config" "$dir/照片 folder"
export TABULON_CONFIG_DIR=$dir/config QT_QPA_PLATFORM=offscreen

# The scan's reading of the picture is seen in its access time: set to 2000, the
# file system moves it on the next read (relatime and strictatime alike).
# A 3 x 2 PNG.
picture="$dir/照片 folder/3x2.png"
printf '\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02\x08\x02\x00\x00\x00\x12\x16\xf1\x4d\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\x60\xc0\x04\x00\x00\x14\x00\x01\x7d\xfe\x1e\xee\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82' >"$picture"
unread=946684800
never_read() { [ "$(stat -c %X "$1")" -eq "$unread" ]; }
probe="$dir/probe"
echo probe >"$probe"
touch -a -d "@$unread" "$probe"
cat "$probe" >/dev/null
if never_read "$probe"; then echo "this file system does not record reads (noatime)"; exit 1; fi
touch -a -d "@$unread" "$picture"
never_read "$picture" || { echo "access time not set"; exit 1; }

"$tabulon" "$dir/照片 folder" &
pid=$!
for _ in $(seq 600); do never_read "$picture" && kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if never_read "$picture"; then kill -KILL "$pid" 2>/dev/null; echo "the start folder was not scanned"; exit 1; fi
kill -0 "$pid" || { echo "tabulon ended early"; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
grep -q '^blFloderName=200' "$dir/config/Config.dat" || { echo "column widths not saved"; exit 1; }

# Again with the settings lock held by another process: the save at closing gives
# up, and on a signal no box waits for an answer; the program still ends.
# --no-fork: the holder is the sleep itself, so the trap ends it (a sleep left
# behind would keep the test's output open for a minute).
flock --no-fork "$dir/config/.Config.dat.lock" sleep 60 &
holder=$!
trap 'kill "$holder" 2>/dev/null; rm -rf "$dir"' EXIT
"$tabulon" &
pid=$!
sleep 3
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; echo "did not end with the lock held"; exit 1; fi
echo "start smoke test passed"
