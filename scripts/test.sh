#!/usr/bin/env bash
# Installs what is missing, builds a Debug build with AddressSanitizer and UBSan into
# build-debug/, runs every fuzz target for a few seconds and then every test (GUI
# tests offscreen); prints ctest's summary. The Release build (scripts/build.sh)
# stays for scripts/run.sh and the benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-debug" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTABULON_SANITIZE=ON -DTABULON_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-debug" --parallel "$(nproc)"
# Smoke run of every fuzz target (a few seconds each) under the sanitizers.
"$root/fuzz/run.sh" 5
cd "$root/build-debug"
# Every sanitizer report, leaks included, fails the test.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
