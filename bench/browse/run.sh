#!/usr/bin/env bash
# The browse page benchmark: COUNT camera JPEGs (6000 x 4000) in one folder,
# tiles of 100 x 90. Our page with one worker and with one per core, beside a
# Pillow loop and vipsthumbnail over the same files, then the same folder seen
# through latencyfs at 0.5 ms per round trip. The corpus goes to a temporary
# folder (TABULON_BROWSE_CORPUS reuses one) and never into the repository.
# Usage: bench/browse/run.sh [COUNT]   (default 1000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-1000}
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target bench_browse_gui >/dev/null
bench="$root/build/bin/bench_browse_gui"

corpus=${TABULON_BROWSE_CORPUS:-}
if [ -z "$corpus" ]; then
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-browse-corpus-XXXXXX")
  trap 'rm -rf "$corpus"' EXIT
fi
if [ "$(find "$corpus" -maxdepth 1 -name 'IMG_*.JPG' | wc -l)" -ne "$count" ]; then
  rm -f "$corpus"/IMG_*.JPG
  python3 "$root/bench/browse/make_corpus.py" "$corpus" "$count"
fi
cat "$corpus"/IMG_*.JPG >/dev/null  # every run reads from the page cache

export QT_QPA_PLATFORM=offscreen
echo "== local folder, $count files, $(nproc) cores"
"$bench" "$corpus" --workers 1 2>/dev/null
"$bench" "$corpus" --workers 0 2>/dev/null
python3 "$root/bench/browse/pillow_loop.py" "$corpus" 100 90
if command -v vipsthumbnail >/dev/null; then
  out=$(mktemp -d)
  start=$(date +%s.%N)
  vipsthumbnail --size 100x90 -o "$out/%s.jpg" "$corpus"/IMG_*.JPG
  end=$(date +%s.%N)
  echo "vipsthumbnail files=$count all_s=$(echo "$end - $start" | bc)"
  rm -rf "$out"
fi

latencyfs=${TABULON_LATENCYFS:-/tmp/latencyfs}
tools="$root/../shared/tools/latencyfs"
[ -d "$tools" ] || tools=/work/shared/tools/latencyfs
if [ ! -x "$latencyfs" ] && [ -x "$tools/build.sh" ]; then "$tools/build.sh" "$latencyfs" >/dev/null; fi
if [ -x "$latencyfs" ]; then
  share=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-browse-share-XXXXXX")
  "$latencyfs" "$corpus" "$share" 500 1 -o max_idle_threads=256
  echo "== the same folder through latencyfs, 0.5 ms per round trip (fresh mount each run)"
  "$bench" "$share" --workers 0 2>/dev/null
  fusermount3 -u "$share"
  "$latencyfs" "$corpus" "$share" 500 1 -o max_idle_threads=256
  "$bench" "$share" --workers 1 2>/dev/null
  fusermount3 -u "$share"
  rmdir "$share"
fi
