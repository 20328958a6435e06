#!/usr/bin/env bash
# Runs one Windows program under wine: the emulator of the Windows build's tests,
# and the way the build script runs its programs.
#
# Now and then wine fails to start a program at all: the client's connection to the
# wine server is reset ("wine client error:0: recvmsg: Connection reset by peer")
# within a few hundredths of a second, before the program's first line. A failure
# with no output, or with only that message, is wine's: the program is started
# again, at most twice, and the retry is logged. The test programs print a line as
# they start (the test frameworks' headers), so a test that ran and failed is never
# run again.
#
# Output comes once the program has ended. Written to one place (a ctest log), its
# two streams stay in one file, in order; written to two, each keeps its own.
#
# Usage: run-under-wine.sh WINE PROGRAM [ARGUMENT...]
set -uo pipefail
wine=$1
shift
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

for attempt in 1 2 3; do
  if [ /dev/stdout -ef /dev/stderr ]; then
    "$wine" "$@" >"$out" 2>&1
  else
    "$wine" "$@" >"$out" 2>"$err"
  fi
  status=$?
  if [ "$status" = 0 ] || [ "$attempt" = 3 ]; then break; fi
  # Any line but wine's own says the program ran.
  if [ -s "$out" ] && grep -qv '^wine client error:' "$out"; then break; fi
  if [ -s "$err" ] && grep -qv '^wine client error:' "$err"; then break; fi
  echo "run-under-wine: wine did not start $(basename "$1") (exit $status: $(cat "$out" "$err" | tr -d '\r' | head -c 200)); starting it again" >&2
  sleep 1
done
cat "$out"
cat "$err" >&2
exit "$status"
