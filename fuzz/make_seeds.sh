#!/usr/bin/env bash
# Writes the seed files of the fuzz targets into OUTDIR/<target name without fuzz_>/
# with the project's own generator (built with the fuzz targets, or with the tests).
# Usage: fuzz/make_seeds.sh OUTDIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: make_seeds.sh OUTDIR}
for gen in "$root/build-fuzz/bin/make_fuzz_seeds" "$root/build/bin/make_fuzz_seeds"; do
  if [ -x "$gen" ]; then
    exec "$gen" "$out"
  fi
done
echo "make_seeds: build make_fuzz_seeds first (fuzz/run.sh does)" >&2
exit 1
