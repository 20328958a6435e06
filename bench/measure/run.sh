#!/usr/bin/env bash
# Builds tabulon (Release), writes a corpus of realistic picture files into a
# temporary folder, and compares MeasurePicture with Pillow, identify -ping,
# exiftool and the bare read loops. Prints a table of files per second.
# Usage: bench/measure/run.sh [COUNT]   (default 1000 files, about 750 MB)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-1000}
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target bench_measure bench_measure_corpus >/dev/null
corpus=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-corpus-XXXXXX")
trap 'rm -rf "$corpus"' EXIT
"$root/build/bin/bench_measure_corpus" "$corpus" "$count"
/usr/bin/python3 "$root/bench/measure/compare.py" "$root/build/bin" "$corpus"
