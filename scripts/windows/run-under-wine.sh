#!/usr/bin/env bash
# Runs one Windows test program under wine: the tests' emulator in the Windows build.
#
# Now and then wine fails to start a program at all: the client's connection to the
# wine server is reset ("wine client error:0: recvmsg: Connection reset by peer")
# within a few hundredths of a second, before the program's first line. Every test
# program prints a line as it starts (the test frameworks' headers), so a failure
# with no output, or with only that message, is wine's and not the test's: the
# program is started again, at most twice, and the retry is logged. A program that
# ran and failed is never run again.
#
# Usage: run-under-wine.sh WINE PROGRAM [ARGUMENT...]
set -uo pipefail
wine=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT

for attempt in 1 2 3; do
  "$wine" "$@" >"$out" 2>&1
  status=$?
  if [ "$status" = 0 ] || [ "$attempt" = 3 ]; then break; fi
  # Lines other than wine's own say the program ran.
  if grep -qv '^wine client error:' "$out"; then break; fi
  echo "run-under-wine: wine did not start $(basename "$1") (exit $status: $(tr -d '\r' <"$out" | head -c 200)); starting it again" >&2
  sleep 1
done
cat "$out"
exit "$status"
