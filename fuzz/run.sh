#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UBSan, libFuzzer) into
# build-fuzz/ and runs each for SECONDS (default 60). Seeds come from fuzz/seeds/NAME
# when present; new inputs go to fuzz/corpus/NAME, crashes to fuzz/crashes/.
# Usage: fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
san="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja \
  -DTABULON_FUZZ=ON -DTABULON_BUILD_GUI=OFF -DTABULON_BUILD_TESTS=OFF -DTABULON_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" >/dev/null
cmake --build "$root/build-fuzz" --parallel "$(nproc)" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$root/build-fuzz/bin" && ls fuzz_* 2>/dev/null)
fi
[ -x "$root/fuzz/make_seeds.sh" ] && "$root/fuzz/make_seeds.sh" "$root/build-fuzz/seeds"
mkdir -p "$root/fuzz/crashes"
status=0
for t in "${targets[@]}"; do
  corpus="$root/fuzz/corpus/${t#fuzz_}"
  mkdir -p "$corpus"
  seeds=()
  for d in "$root/fuzz/seeds/${t#fuzz_}" "$root/build-fuzz/seeds/${t#fuzz_}"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  echo "fuzz: $t for ${seconds}s"
  if ! "$root/build-fuzz/bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$root/fuzz/crashes/${t}-" -print_final_stats=1 \
       "$corpus" "${seeds[@]}" > "$root/build-fuzz/$t.log" 2>&1; then
    echo "fuzz: $t FAILED, see build-fuzz/$t.log"; tail -30 "$root/build-fuzz/$t.log"; status=1
  else
    grep -E 'stat::number_of_executed_units|cov:' "$root/build-fuzz/$t.log" | tail -2
  fi
done
exit $status
