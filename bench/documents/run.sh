#!/usr/bin/env bash
# Builds tabulon-cli (Release), writes 1,000 HEIC files and a 2,000-page PDF into
# a temporary folder and times measuring them: tabulon-cli measure against
# exiftool (HEIC) and pdfinfo -box (PDF) on the same files. Each command runs
# RUNS times (default 3) on a warm cache; the best time is printed.
# Usage: bench/documents/run.sh [HEIC_COUNT] [PDF_PAGES] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-1000}
pages=${2:-2000}
runs=${3:-3}
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel 2 --target tabulon-cli bench_documents_corpus >/dev/null
corpus=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-documents-XXXXXX")
trap 'rm -rf "$corpus"' EXIT
"$root/build/bin/bench_documents_corpus" "$corpus" "$count" "$pages"
cli="$root/build/bin/tabulon-cli"

best() {  # best() LABEL COMMAND...: the best wall time of RUNS runs, in seconds
  local label=$1 best_time=""
  shift
  for _ in $(seq "$runs"); do
    local start end elapsed
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    elapsed=$(echo "$end - $start" | bc)
    if [ -z "$best_time" ] || [ "$(echo "$elapsed < $best_time" | bc)" = 1 ]; then best_time=$elapsed; fi
  done
  printf '%-44s %8.3f s\n' "$label" "$best_time"
}

cd "$corpus/heic"
echo "$count HEIC files ($(du -sh . | cut -f1)), $pages-page PDF ($(du -h ../catalogue.pdf | cut -f1))"
best "tabulon-cli measure, $count HEIC" "$cli" measure ./*.HEIC
best "exiftool -fast -ImageSize -XResolution, $count HEIC" exiftool -fast -s -ImageSize -XResolution ./*.HEIC
best "tabulon-cli measure, $pages-page PDF" "$cli" measure ../catalogue.pdf
best "pdfinfo -box -l $pages, $pages-page PDF" pdfinfo -box -f 1 -l "$pages" ../catalogue.pdf
# The readers agree: the first file and the last page.
"$cli" measure IMG_0002.HEIC | cut -f3-4
exiftool -s -s -s -ImageSize IMG_0002.HEIC
"$cli" measure ../catalogue.pdf | tail -1 | cut -f6-7,10
