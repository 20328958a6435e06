#!/usr/bin/env bash
# The browse page benchmark: COUNT camera JPEGs (6000 x 4000) in one folder,
# tiles of 100 x 90. Our page with one worker and with one per core, beside a
# Pillow loop and vipsthumbnail over the same files; once with camera EXIF
# thumbnails in the files and once without (every picture decoded). Then the
# folder with thumbnails seen through latencyfs at 0.5 ms per round trip.
# Corpora go to temporary folders and never into the repository.
# Usage: bench/browse/run.sh [COUNT [COUNT_WITHOUT_THUMBNAILS]]   (default 1000 1000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-1000}
countPlain=${2:-$count}
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target bench_browse_gui >/dev/null
bench="$root/build/bin/bench_browse_gui"
export QT_QPA_PLATFORM=offscreen
# Debian's python3 carries python3-pil; a python3 of the user's own may not.
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3

work=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-browse-bench-XXXXXX")
share="$work/share"
cleanup() { mountpoint -q "$share" 2>/dev/null && fusermount3 -u "$share"; rm -rf "$work"; }
trap cleanup EXIT

run_set() {  # FOLDER
  local folder=$1 files
  files=$(find "$folder" -maxdepth 1 -name 'IMG_*.JPG' | wc -l)
  cat "$folder"/IMG_*.JPG >/dev/null  # every run reads from the page cache
  "$bench" "$folder" --workers 1 2>/dev/null
  "$bench" "$folder" --workers 0 2>/dev/null
  "$py" "$root/bench/browse/pillow_loop.py" "$folder" 100 90
  if command -v vipsthumbnail >/dev/null; then
    local out start end
    out=$(mktemp -d "$work/vips-XXXXXX")
    start=$(date +%s.%N)
    vipsthumbnail --size 100x90 -o "$out/%s.jpg" "$folder"/IMG_*.JPG
    end=$(date +%s.%N)
    echo "vipsthumbnail files=$files all_s=$(echo "$end - $start" | bc)"
  fi
}

"$py" "$root/bench/browse/make_corpus.py" "$work/exif" "$count"
"$py" "$root/bench/browse/make_corpus.py" "$work/plain" "$countPlain" --no-thumbnail
echo "== $count files with EXIF thumbnails, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
run_set "$work/exif"
echo "== $countPlain files without EXIF thumbnails, load $(cut -d' ' -f1-3 /proc/loadavg)"
run_set "$work/plain"

latencyfs=${TABULON_LATENCYFS:-/tmp/latencyfs}
tools=/work/shared/tools/latencyfs
if [ ! -x "$latencyfs" ] && [ -x "$tools/build.sh" ]; then "$tools/build.sh" "$latencyfs" >/dev/null; fi
if [ -x "$latencyfs" ]; then
  mkdir -p "$share"
  echo "== $count files with EXIF thumbnails through latencyfs, 0.5 ms per round trip, cold mount"
  for workers in 0 1; do
    "$latencyfs" "$work/exif" "$share" 500 1 -o max_idle_threads=256
    "$bench" "$share" --workers "$workers" 2>/dev/null
    fusermount3 -u "$share"
  done
fi
