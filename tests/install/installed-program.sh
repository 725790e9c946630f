#!/usr/bin/env bash
# Installs the built program into a temporary prefix, as `cmake --install` lays it out, and starts
# the installed executable in an empty home: it must find its program folder, make the operator's
# folder with a keyed database, show its main screen, and write nothing into the prefix.
# Usage: installed-program.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/veq share/veq/VEQ-VUREZ.MDB share/veq/Manual-VEQ-Vurez.html \
         share/veq/rpt01_ident.rpt share/applications/veq.desktop \
         share/icons/hicolor/scalable/apps/veq.svg; do
    [ -f "$prefix/$f" ] || { echo "missing from the installation: $f"; exit 1; }
done
# The program folder is the program's: make it read-only, as a system installation is.
chmod -R a-w "$prefix"
listing_before=$(cd "$prefix" && find . -type f -exec sha256sum {} + | sort)

# Mail and printing open their libraries when first used, so that a start does not load them.
if loaded=$(ldd "$prefix/bin/veq" | grep -E "libcurl|libcups|libQt6PrintSupport"); then
    echo "the program loads at start what only mail or printing needs: $loaded"; exit 1
fi

home=$work/home
mkdir -p "$home"
run() {
    env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu VEQ_START_CHECK=1 \
        timeout 60 "$prefix/bin/veq" </dev/null
}
output=$(run)
grep -q "VEQ: tela principal aberta" <<<"$output" || { echo "the main screen did not open: $output"; exit 1; }

database=$home/.local/share/veq/VEQ-VUREZ.MDB
keyfile=$home/.config/veq/database.key
[ -f "$database" ] || { echo "no operator's database at $database"; exit 1; }
[ "$(stat -c %a "$keyfile")" = 600 ] || { echo "the key file is not 0600"; exit 1; }
# The operator's copy is encrypted: no plain SQLite header.
if head -c 15 "$database" | grep -q "SQLite format 3"; then echo "the database is not encrypted"; exit 1; fi

# A second start opens the same database.
output=$(run)
grep -q "VEQ: tela principal aberta" <<<"$output" || { echo "the second start failed: $output"; exit 1; }

listing_after=$(cd "$prefix" && find . -type f -exec sha256sum {} + | sort)
[ "$listing_before" = "$listing_after" ] || { echo "the program wrote into its installation"; exit 1; }
echo "installed program: started, data folder made, main screen shown"
