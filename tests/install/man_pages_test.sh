#!/usr/bin/env bash
# Checks the manual pages of the build against the programs: every option that
# `tabulon-cli COMMAND --help` lists is described in its page's section, the page
# describes no option the program lacks, the synopsis shows each option with the
# same values as the usage, and every page reads cleanly (no groff warnings, a
# NAME line for whatis).
# Usage: man_pages_test.sh BUILD_DIR PAGE...
set -euo pipefail
build=$1
shift
cli=$build/bin/tabulon-cli
man1=$build/man/man1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "man page test: $*" >&2; failures=$((failures + 1)); }

# The page as a reader sees it: plain text, wide enough that no option wraps.
render() {
  LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l "$1" 2>"$tmp/warnings" | col -b
}

for page in "$@"; do
  file=$man1/$page.1.gz
  [ -f "$file" ] || { fail "no $file"; continue; }
  render "$file" >"$tmp/$page.txt"
  [ -s "$tmp/$page.txt" ] || fail "$page.1 renders empty"
  if [ -s "$tmp/warnings" ]; then fail "$page.1: $(cat "$tmp/warnings")"; fi
  whatis=$(lexgrog "$file" 2>&1) || fail "$page.1 has no NAME line for whatis: $whatis"
  grep -qF "\"$page - " <<<"$whatis" || fail "$page.1's NAME does not start with '$page - ': $whatis"
done

page=$tmp/tabulon-cli.txt
[ -f "$page" ] || { echo "man page test: tabulon-cli is not among the pages" >&2; exit 1; }

# The text of one section: from its heading (at column 0) to the next heading.
section() { awk -v name="$1" '/^[A-Z]/ {on = ($0 == name); next} on' "$page"; }
# The option names in a text, one a line.
option_names() { grep -oE -- '--[a-z][a-z0-9-]*' | LC_ALL=C sort -u; }

# Every command of the top-level usage has a synopsis line.
"$cli" --help >"$tmp/help" || fail "tabulon-cli --help failed"
commands=$(sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' "$tmp/help")
[ -n "$commands" ] || fail "tabulon-cli --help lists no commands"
for command in $commands; do
  section SYNOPSIS | grep -qE "^ +tabulon-cli $command( |$)" ||
    fail "SYNOPSIS lacks 'tabulon-cli $command'"
done

# command | section of the page that describes its options
cases=(
  "scan|SCAN OPTIONS"
  "measure|MEASURE OPTIONS"
)
for case in "${cases[@]}"; do
  IFS='|' read -r command heading <<<"$case"
  "$cli" "$command" --help >"$tmp/help" || { fail "$command --help failed"; continue; }
  option_names <"$tmp/help" >"$tmp/listed"
  [ -s "$tmp/listed" ] || { fail "$command --help lists no options"; continue; }
  # An option is described where a line of the section begins with it.
  section "$heading" | sed -nE 's/^ {1,8}(--[a-z][a-z0-9-]*).*/\1/p' | LC_ALL=C sort -u >"$tmp/described"
  missing=$(LC_ALL=C comm -23 "$tmp/listed" "$tmp/described")
  [ -z "$missing" ] || fail "$heading lacks what $command --help lists:" $missing
  extra=$(LC_ALL=C comm -13 "$tmp/listed" "$tmp/described")
  [ -z "$extra" ] || fail "$heading describes what $command --help does not list:" $extra

  # The usage's bracketed options ("[--unit cm|m|inch]") appear as they are in the
  # command's synopsis line, so a new value cannot be left out of the page.
  synopsis=$(section SYNOPSIS | awk -v c="tabulon-cli $command" \
    '$0 ~ "^ +" c "( |$)" {on = 1} on && /^$/ {on = 0} on' | tr -s ' \n' '  ')
  usage=$(awk '/^Usage:/ {on = 1} on && !/^(Usage:| )/ {on = 0} on' "$tmp/help" | tr -s ' \n' '  ')
  grep -oE '\[[^]]*\]' <<<"$usage" >"$tmp/brackets" || true
  [ -s "$tmp/brackets" ] || fail "$command --help shows no [options] in its usage"
  while IFS= read -r bracket; do
    grep -qF -- "$bracket" <<<"$synopsis" || fail "SYNOPSIS of $command lacks $bracket"
  done <"$tmp/brackets"
done

[ "$failures" -eq 0 ] || exit 1
echo "man page test passed"
