#!/usr/bin/env bash
# The scan of a print shop's corpus (../shared/bench/make_corpus.sh: large XMP and
# ICC blocks before a JPEG's frame header, TIFFs with the directory after the
# pixels) beside Pillow's header walk, in one run: warm (median of ROUNDS runs,
# each program in turn) and cold through latencyfs at 0.5 ms (fresh mount per run,
# 64 requests served at once).
# Usage: bench/scan/print_shop.sh CORPUS [ROUNDS]   (default 7)
# CLI=path/to/tabulon-cli (default build-rel), BASE_CLI=another build timed beside it.
# FLOOR=path/to/bench_read_floor (default: build-rel's or build's, if built) adds
# the yardstick: listing and one first read per file, nothing measured, on 2
# threads warm and 64 through the share.
set -euo pipefail
export LC_NUMERIC=C  # a dot in $EPOCHREALTIME and for awk
root=$(cd "$(dirname "$0")/../.." && pwd)
corpus=$1
rounds=${2:-7}
cli=${CLI:-$root/build-rel/bin/tabulon-cli}
shared=${SHARED_DIR:-$root/../shared}
[ -d "$shared/bench" ] || shared=/work/shared
pillow="$shared/bench/pil_headers.py"
cold="$shared/tools/latencyfs/run-cold.sh"
config=$(mktemp -d "${TMPDIR:-/tmp}/tabulon-print-shop-config-XXXXXX")
trap 'rm -rf "$config"' EXIT
export TABULON_CONFIG_DIR="$config"

names=(tabulon pillow)
commands=("$cli scan --subfolders --format json" "/usr/bin/python3 $pillow")
if [ -n "${BASE_CLI:-}" ]; then
  names+=(before)
  commands+=("$BASE_CLI scan --subfolders --format json")
fi
seconds() {  # command...: wall seconds of one run, output dropped
  # Bash's own clock: a $(date) after the run would add date's start-up (some
  # milliseconds here) to every figure, a large part of a fast warm scan.
  local s e
  s=$EPOCHREALTIME; "$@" >/dev/null 2>&1 || true; e=$EPOCHREALTIME
  awk -v s="$s" -v e="$e" 'BEGIN { printf "%.4f\n", e - s }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A warm shared_s
for i in "${!names[@]}"; do ${commands[$i]} "$corpus" >/dev/null; done  # fill the cache
floor=${FLOOR:-}
for candidate in "$root/build-rel/bin/bench_read_floor" "$root/build/bin/bench_read_floor"; do
  [ -z "$floor" ] && [ -x "$candidate" ] && floor=$candidate
done
for _ in $(seq "$rounds"); do
  for i in "${!names[@]}"; do
    warm[${names[$i]}]+="$(seconds ${commands[$i]} "$corpus") "
    shared_s[${names[$i]}]+="$("$cold" "$corpus" 500 ${commands[$i]}) "
  done
  if [ -n "$floor" ]; then
    warm[floor]+="$(seconds "$floor" 2 8192 "$corpus") "
    shared_s[floor]+="$("$cold" "$corpus" 500 "$floor" 64 8192) "
  fi
done
[ -n "$floor" ] && names+=(floor)
for kind in warm shared_s; do
  declare -n times=$kind
  p=$(echo "${times[pillow]}" | tr ' ' '\n' | grep . | median)
  for name in "${names[@]}"; do
    t=$(echo "${times[$name]}" | tr ' ' '\n' | grep . | median)
    awk -v k="${kind/shared_s/0.5 ms share, cold}" -v n="$name" -v t="$t" -v p="$p" \
        'BEGIN { printf "%-22s %-8s %7.3f s  %5.1fx pillow\n", k, n, t, p / t }'
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
