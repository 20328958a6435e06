#!/usr/bin/env bash
# Scanning over slow storage, side by side with a Pillow header walk in the same
# run: tabulon-cli scan --subfolders --format json and bench/scan/pillow_walk.py
# on the measuring benchmark's corpus, arranged as order folders,
#   - through latencyfs at 0.5 ms and 2 ms per request (cold: a fresh mount per run),
#   - local, warm cache (best of 5).
# Prints seconds, files per second, the ratio to Pillow, and the ratio to the
# latency floor: files x round trips per file / requests in flight x delay, with
# 3 round trips per file (lookup, open, read) and 64 requests in flight.
# Needs /dev/fuse, fuse3 and libfuse3-dev (scripts/install-deps.sh).
# Usage: bench/scan/latency.sh [FILES_PER_FOLDER]   (default 110: 1,320 files)
# With BASE_CLI=path/to/another/tabulon-cli, that build is timed in the same run too.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-110}
tools=${LATENCYFS_DIR:-$root/../shared/tools/latencyfs}
[ -d "$tools" ] || tools=/work/shared/tools/latencyfs
# A build of its own without the GUI: only the command line and the corpus writer.
build="$root/build-latency"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABULON_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target bench_measure_corpus tabulon-cli >/dev/null
cli="$build/bin/tabulon-cli"
pillow="$root/bench/scan/pillow_walk.py"
corpus=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-latency-corpus-XXXXXX")
config=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-latency-config-XXXXXX")
trap 'rm -rf "$corpus" "$config"' EXIT
for order in order1 order2 order3 order4; do
  for folder in "$order" "$order/retouched" "$order/small"; do
    "$build/bin/bench_measure_corpus" "$corpus/$folder" "$count" >/dev/null
  done
done
files=$(find "$corpus" -type f | wc -l)
export TABULON_CONFIG_DIR="$config"
scan() { "$cli" scan --subfolders --format json "$1"; }
base() { "$BASE_CLI" scan --subfolders --format json "$1"; }
walk() { /usr/bin/python3 "$pillow" "$1"; }
# The two must agree on what they measure before they are timed.
echo "files: $files; tabulon rows: $(scan "$corpus" | grep -c '^\[') (after merging),"\
     "pillow pictures: $(walk "$corpus")"

best_local() {
  local best=999 t s e
  "$@" "$corpus" >/dev/null
  for _ in 1 2 3 4 5; do
    s=$(date +%s.%N); "$@" "$corpus" >/dev/null; e=$(date +%s.%N)
    t=$(awk -v s="$s" -v e="$e" 'BEGIN { printf "%.4f", e - s }')
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a) ? b : a }')
  done
  echo "$best"
}

report() {  # name delay_us tabulon_s pillow_s
  awk -v n="$1" -v d="$2" -v t="$3" -v p="$4" -v f="$files" 'BEGIN {
    floor = d > 0 ? f * 3 / 64 * d / 1e6 : 0
    printf "%-16s tabulon %7.3f s %8.0f files/s | pillow %7.3f s %8.0f files/s | %5.1fx pillow",
           n, t, f / t, p, f / p, p / t
    if (floor > 0) printf " | %4.1fx floor (%.3f s)", t / floor, floor
    printf "\n" }'
}

p=$(best_local walk)
report "local, warm" 0 "$(best_local scan)" "$p"
[ -n "${BASE_CLI:-}" ] && report "  base build" 0 "$(best_local base)" "$p"
for delay in 500 2000; do
  t=$("$tools/run-cold.sh" "$corpus" "$delay" "$cli" scan --subfolders --format json)
  p=$("$tools/run-cold.sh" "$corpus" "$delay" /usr/bin/python3 "$pillow")
  report "${delay} us, cold" "$delay" "$t" "$p"
  if [ -n "${BASE_CLI:-}" ]; then
    t=$("$tools/run-cold.sh" "$corpus" "$delay" "$BASE_CLI" scan --subfolders --format json)
    report "  base build" "$delay" "$t" "$p"
  fi
done
