#!/usr/bin/env bash
# Builds the scan benchmarks (Release), writes the measuring benchmark's corpus as
# a tree (order folders with a subfolder, about 1,000 files and 750 MB) into a
# temporary folder, and runs bench_scan and bench_scan_gui on it.
# Usage: bench/scan/run.sh [FILES_PER_FOLDER]   (default 250)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-250}
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" \
  --target bench_scan bench_scan_gui bench_measure_corpus tabulon-cli >/dev/null
corpus=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-scan-corpus-XXXXXX")
trap 'rm -rf "$corpus"' EXIT
for folder in order1 order1/retouched order2 order2/small; do
  "$root/build/bin/bench_measure_corpus" "$corpus/$folder" "$count"
done
export TABULON_BENCH_CORPUS="$corpus"
"$root/build/bin/bench_scan"
QT_QPA_PLATFORM=offscreen "$root/build/bin/bench_scan_gui" 2>/dev/null
