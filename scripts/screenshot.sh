#!/usr/bin/env bash
# Takes a screenshot of the main window under a virtual X server, for the README.
# Usage: scripts/screenshot.sh [OUTPUT.png] [FOLDER]
# Without FOLDER it scans a sample order made by scripts/make-sample-pictures.py.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/main-window.png}
folder=${2:-}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
if [ -z "$folder" ]; then
  sample=${TMPDIR:-/tmp}/tabulon-sample
  rm -rf "$sample"
  folder="$sample/客户 王记"
  /usr/bin/python3 "$root/scripts/make-sample-pictures.py" "$folder"
fi
export TABULON_CONFIG_DIR=$config
xvfb-run -a -s "-screen 0 1000x640x24" bash -c '
  "$0" ${1:+"$1"} &
  pid=$!
  sleep 4
  import -window root "$2"
  kill $pid
' "$root/build/bin/tabulon" "$folder" "$out"
echo "screenshot: $out"
