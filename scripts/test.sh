#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; prints ctest's summary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
# Smoke run of every fuzz target (a few seconds each) under the sanitizers.
"$root/fuzz/run.sh" 5
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
