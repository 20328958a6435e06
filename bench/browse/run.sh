#!/usr/bin/env bash
# The browse page benchmark, tiles of 100 x 90. Three folders of camera-sized
# JPEGs (6000 x 4000): COUNT with a camera's EXIF thumbnail, COUNT_PLAIN without
# one (every picture decoded), and COUNT_SECOND with thumbnails for the second
# visit of a big folder. Each is shown by our page on a first visit (empty
# thumbnail cache, which the visit fills) and on a second visit (the same cache),
# beside a Pillow loop and vipsthumbnail over the same files; then the folders
# through latencyfs at 0.5 ms per round trip, a fresh mount for each run.
# Corpora and caches go to temporary folders and never into the repository.
# Usage: bench/browse/run.sh [--plain-only] [COUNT [COUNT_PLAIN [COUNT_SECOND]]]   (default 1000 300 3000)
# --plain-only: the COUNT_PLAIN files without EXIF thumbnails on the local disk
# only, beside the Pillow loop and vipsthumbnail.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
plainOnly=0
if [ "${1:-}" = --plain-only ]; then plainOnly=1; shift; fi
count=${1:-1000}
countPlain=${2:-300}
countSecond=${3:-3000}
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel 2 --target bench_browse_gui >/dev/null
bench="$root/build/bin/bench_browse_gui"
export QT_QPA_PLATFORM=offscreen
# Debian's python3 carries python3-pil; a python3 of the user's own may not.
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3

work=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-browse-bench-XXXXXX")
share="$work/share"
cleanup() { mountpoint -q "$share" 2>/dev/null && fusermount3 -u "$share"; rm -rf "$work"; }
trap cleanup EXIT
load() { cut -d' ' -f1-3 /proc/loadavg; }

visits() {  # FOLDER LABEL WORKERS: a first visit with an empty cache, then a second one
  local folder=$1 label=$2 workers=$3 cache
  cache=$(mktemp -d "$work/cache-XXXXXX")
  echo -n "page $label, $workers worker(s), first visit:  "; "$bench" "$folder" --workers "$workers" --cache "$cache" 2>/dev/null
  echo -n "page $label, $workers worker(s), second visit: "; "$bench" "$folder" --workers "$workers" --cache "$cache" 2>/dev/null
}

others() {  # FOLDER
  local folder=$1 files out start end
  files=$(find "$folder" -maxdepth 1 -name 'IMG_*.JPG' | wc -l)
  "$py" "$root/bench/browse/pillow_loop.py" "$folder" 100 90
  if command -v vipsthumbnail >/dev/null; then
    out=$(mktemp -d "$work/vips-XXXXXX")
    start=$(date +%s.%N)
    vipsthumbnail --size 100x90 -o "$out/%s.jpg" "$folder"/IMG_*.JPG
    end=$(date +%s.%N)
    echo "vipsthumbnail files=$files all_s=$(echo "$end - $start" | bc)"
  fi
}

local_set() {  # FOLDER
  cat "$1"/IMG_*.JPG >/dev/null  # every run reads from the page cache
  visits "$1" local 1
  visits "$1" local 0
  others "$1"
}

latencyfs=${TABULON_LATENCYFS:-/tmp/latencyfs}
tools=/work/shared/tools/latencyfs
if [ ! -x "$latencyfs" ] && [ -x "$tools/build.sh" ]; then "$tools/build.sh" "$latencyfs" >/dev/null; fi
shared_set() {  # FOLDER: first and second visit, each on a fresh mount
  [ -x "$latencyfs" ] || return 0
  mkdir -p "$share"
  local cache run
  cache=$(mktemp -d "$work/cache-XXXXXX")
  for run in "first visit" "second visit"; do
    "$latencyfs" "$1" "$share" 500 1 -o max_idle_threads=256 -o max_threads=64
    echo -n "page 0.5 ms share, 2 workers, $run: "; "$bench" "$share" --workers 0 --cache "$cache" 2>/dev/null
    fusermount3 -u "$share"
  done
}

"$py" "$root/bench/browse/make_corpus.py" "$work/plain" "$countPlain" --no-thumbnail
if [ "$plainOnly" = 1 ]; then
  echo "== $countPlain files without EXIF thumbnails, $(nproc) cores, load $(load)"
  local_set "$work/plain"
  exit 0
fi
"$py" "$root/bench/browse/make_corpus.py" "$work/exif" "$count"
"$py" "$root/bench/browse/make_corpus.py" "$work/second" "$countSecond"
echo "== $countPlain files without EXIF thumbnails, $(nproc) cores, load $(load)"
local_set "$work/plain"
shared_set "$work/plain"
echo "== $count files with EXIF thumbnails, load $(load)"
local_set "$work/exif"
shared_set "$work/exif"
echo "== $countSecond files with EXIF thumbnails, load $(load)"
cat "$work/second"/IMG_*.JPG >/dev/null
visits "$work/second" local 0
shared_set "$work/second"
