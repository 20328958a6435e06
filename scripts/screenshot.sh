#!/usr/bin/env bash
# Takes a screenshot of the main window under a virtual X server, for the README.
# Usage: scripts/screenshot.sh [OUTPUT.png] [FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/main-window.png}
folder=${2:-}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export TABULON_CONFIG_DIR=$config
xvfb-run -a -s "-screen 0 1040x680x24" bash -c '
  "$0" ${1:+"$1"} &
  pid=$!
  sleep 4
  import -window root "$2"
  kill $pid
' "$root/build/bin/tabulon" "$folder" "$out"
echo "screenshot: $out"
