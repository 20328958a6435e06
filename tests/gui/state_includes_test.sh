#!/usr/bin/env bash
# The state the windows share stands below them: its files include the core,
# Qt and the path helpers of gui/app, never a window, page or dialog header.
set -euo pipefail
state=$1/src/gui/state
[ -d "$state" ] || { echo "no folder $state" >&2; exit 2; }
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"gui/' "$state"/* |
   grep -vE '"gui/(state|app)/'; then
  echo "src/gui/state includes the headers above" >&2
  exit 1
fi
