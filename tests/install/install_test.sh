#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it: exactly the expected
# files, a valid desktop entry and metainfo, drawn icons of the right sizes, and
# an installed copy keeping its settings in the user's folder.
# Usage: install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

# Exactly the expected files, nothing more.
sed "s/@APP_ID@/$app_id/g" "$here/expected_files.txt" | LC_ALL=C sort >"$tmp/expected"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$tmp/installed"
diff -u "$tmp/expected" "$tmp/installed" || fail "installed files differ from the list"
for exe in tabulon tabulon-cli ambrel; do
  [ -x "$prefix/bin/$exe" ] || fail "bin/$exe is not executable"
done

# The desktop entry: valid (hints allowed), and the keys the menu needs.
desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" >"$tmp/dfv" 2>&1 || { cat "$tmp/dfv"; fail "desktop-file-validate failed"; }
if grep -E 'error|warning' "$tmp/dfv"; then fail "desktop-file-validate complained"; fi
for line in 'Name=Tabulon' 'Exec=tabulon %f' 'Categories=Graphics;Office;' "Icon=$app_id" \
            'Type=Application'; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks '$line'"
done
grep -qE '^Name\[zh_CN\]=.*[^ -~]' "$desktop" || fail "desktop entry lacks a Chinese Name[zh_CN]"
grep -qE '^Keywords=.*[a-z]+;.*[^ -~]' "$desktop" || fail "Keywords not in Chinese and English"
grep -qE '^Keywords\[zh_CN\]=' "$desktop" || fail "desktop entry lacks Keywords[zh_CN]"
if grep -q '^MimeType' "$desktop"; then fail "desktop entry must not claim MIME types"; fi

# The metainfo: valid without the network, and naming our desktop entry.
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$tmp/asv" 2>&1 || { cat "$tmp/asv"; fail "appstreamcli validate failed"; }
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "metainfo does not name the desktop entry"

grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  fail "metainfo does not name the project's licence"

# man finds each page by its name under the prefix.
for page in tabulon tabulon-cli ambrel; do
  found=$(man -M "$prefix/share/man" -w "$page" 2>&1) || fail "man does not find $page: $found"
  [ "$found" = "$prefix/share/man/man1/$page.1.gz" ] || fail "man finds $page at $found"
done

# The copyright file in the machine-readable format: every licence a Files
# paragraph names has a paragraph of its own with the text or its place.
copyright=$prefix/share/doc/tabulon/copyright
head -1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright file is not in the machine-readable format"
awk '/^Files:/ {files = 1} /^$/ {files = 0} /^License:/ {print (files ? "uses" : "has"), $2}' \
  "$copyright" >"$tmp/licences"
grep -qx 'uses GPL-3+' "$tmp/licences" || fail "copyright file does not name GPL-3+"
for licence in $(sed -n 's/^uses //p' "$tmp/licences" | sort -u); do
  grep -qx "has $licence" "$tmp/licences" || fail "copyright file lacks the $licence paragraph"
done

/usr/bin/python3 "$here/check_icons.py" "$prefix/share/icons/hicolor" "$app_id" || fail "icons"
cmp -s "$prefix/share/doc/tabulon/README.md" "$here/../../README.md" || fail "README differs"

# Settings of an installed copy go to the user's folder even when bin/ is writable
# (as /usr/bin is for root); without the desktop entry the same copy is portable
# and keeps them beside itself. The total area's decimals show which file was read.
unset TABULON_CONFIG_DIR
export XDG_CONFIG_HOME=$tmp/config HOME=$tmp/home
mkdir -p "$tmp/config/tabulon" "$tmp/empty"
printf '[Setting]\r\nmj=1\r\n' >"$prefix/bin/Config.dat"
printf '[Setting]\r\nmj=3\r\n' >"$tmp/config/tabulon/Config.dat"
area() {
  "$prefix/bin/tabulon-cli" scan --format json "$tmp/empty" | grep -o '"area":"[^"]*"'
}
[ "$(area)" = '"area":"0.000"' ] || fail "installed copy read $(area), not the user's settings"
mv "$desktop" "$tmp/entry"
[ "$(area)" = '"area":"0.0"' ] || fail "portable copy read $(area), not its own settings"
mv "$tmp/entry" "$desktop"
rm "$prefix/bin/Config.dat"

# The installed tabulon-cli finds its PDF writer module in lib/tabulon/.
"$prefix/bin/tabulon-cli" scan --format pdf --output "$tmp/empty.pdf" "$tmp/empty" 2>"$tmp/pdf.err" ||
  { cat "$tmp/pdf.err"; fail "installed tabulon-cli wrote no PDF"; }
head -c 5 "$tmp/empty.pdf" | grep -q '%PDF-' || fail "installed tabulon-cli wrote no PDF"

# ...and its workbook writer module: a workbook is a zip package.
"$prefix/bin/tabulon-cli" scan --format xlsx --output "$tmp/empty.xlsx" "$tmp/empty" 2>"$tmp/xlsx.err" ||
  { cat "$tmp/xlsx.err"; fail "installed tabulon-cli wrote no workbook"; }
head -c 2 "$tmp/empty.xlsx" | grep -q 'PK' || fail "installed tabulon-cli wrote no workbook"

# The installed tabulon-cli finds its CorelDRAW reader module in lib/tabulon/: a
# one-page drawing of 10 × 5 inches (coordinates in 1/254000 inch).
if [ -e "$prefix/lib/tabulon/tabulon-cdr-reader.so" ]; then
  python3 - "$tmp/sign.cdr" <<'EOF'
import struct, sys
def chunk(code, data): return code + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
def lst(kind, data): return chunk(b'LIST', kind + data)
def u32(*values): return struct.pack('<%dI' % len(values), *values)
w, h = 10 * 254000, 5 * 254000
body = chunk(b'vrsn', struct.pack('<H', 900)) + lst(b'doc ', chunk(b'mcfg', u32(0, w, h) + bytes(16)))
body += lst(b'page', chunk(b'flgs', u32(0x00980000)))  # the master page
body += lst(b'page', chunk(b'flgs', u32(0)) + chunk(b'loda', u32(36, 1, 20, 24, 0, 28, 0x4aba, w, h)))
open(sys.argv[1], 'wb').write(chunk(b'RIFF', b'CDR9' + body))
EOF
  "$prefix/bin/tabulon-cli" measure "$tmp/sign.cdr" >"$tmp/cdr.out" 2>&1 || true
  grep -qP '\tok\t0\t0\t0\t25\.4\t12\.7\t.*\tvector\t1$' "$tmp/cdr.out" ||
    { cat "$tmp/cdr.out"; fail "installed tabulon-cli did not measure a CorelDRAW page"; }
fi

# The installed tabulon-cli finds its PDF and HEIF reader module in lib/tabulon/:
# a page of 10 × 5 inches (no cross-reference table: qpdf rebuilds it) and a
# 64 × 48 HEIC picture.
if [ -e "$prefix/lib/tabulon/tabulon-pdf-heif-reader.so" ]; then
  printf '%s\n' '%PDF-1.4' '1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj' \
    '2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj' \
    '3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 720 360]>> endobj' \
    'trailer <</Root 1 0 R>>' '%%EOF' >"$tmp/poster.pdf"
  convert -size 64x48 xc:orange "$tmp/phone.png"
  heif-enc -q 50 -o "$tmp/phone.heic" "$tmp/phone.png" >/dev/null
  "$prefix/bin/tabulon-cli" measure "$tmp/poster.pdf" "$tmp/phone.heic" >"$tmp/pdf-heif.out" 2>&1 || true
  grep -qP 'poster\.pdf\tok\t0\t0\t0\t25\.4\t12\.7\t.*\tvector\t1$' "$tmp/pdf-heif.out" ||
    { cat "$tmp/pdf-heif.out"; fail "installed tabulon-cli did not measure a PDF page"; }
  grep -qP 'phone\.heic\tok\t64\t48\t.*\traster\t0$' "$tmp/pdf-heif.out" ||
    { cat "$tmp/pdf-heif.out"; fail "installed tabulon-cli did not measure a HEIC picture"; }
fi

# The installed window program picks the user's folder too (it creates it at start).
if [ -x "$build/bin/tabulon" ]; then
  rm -rf "$tmp/config/tabulon"
  QT_QPA_PLATFORM=offscreen "$prefix/bin/tabulon" &
  pid=$!
  for _ in $(seq 200); do  # up to 20 s
    [ -d "$tmp/config/tabulon" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  [ -d "$tmp/config/tabulon" ] || fail "installed tabulon did not choose ~/.config/tabulon"
fi
echo "install test passed"
