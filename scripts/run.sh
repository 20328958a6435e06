#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tabulon (on FOLDER when given).
# Usage: scripts/run.sh [FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "$root/build/bin/tabulon" "$@"
