#!/usr/bin/env bash
# Makes the Debian package of the build in build/, checks it with lintian (no error and no
# warning), installs it with apt-get, starts the installed program (VEQ_START_CHECK) in an empty
# home, checks that every file that start opens comes from a package the program's package depends
# on (directly or through those), asks it its version, gives it an unknown option and starts it
# without a display, then removes the package.
# Needs root, or a user who may use sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
as_root=""
[ "$(id -u)" -eq 0 ] || as_root=sudo
scripts/install-deps.sh package
rm -f build/veq_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(echo "$PWD"/build/veq_*.deb)
echo "package: $deb"
lintian --fail-on error,warning --display-info "$deb"
echo "lintian: no error, no warning"

export DEBIAN_FRONTEND=noninteractive
$as_root apt-get install -y -qq "$deb" </dev/null >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
    env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 LC_ALL=C.UTF-8 "$@" </dev/null
}
fail() { echo "installed package: $*"; exit 1; }

output=$(run QT_QPA_PLATFORM=offscreen VEQ_START_CHECK=1 timeout 60 veq 2>&1) ||
    fail "the start check failed: $output"
grep -q "VEQ: tela principal aberta" <<<"$output" || fail "the main screen did not open: $output"

# What the start opens (libraries, plugins, Qt's Portuguese translations, fonts), by package.
rm -rf "$work/home-strace" && mkdir "$work/home-strace"
env -i PATH=/usr/bin:/bin HOME="$work/home-strace" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen VEQ_START_CHECK=1 \
    strace -f -qq -e trace=open,openat -e status=successful -o "$work/opened" timeout 60 veq \
    </dev/null >/dev/null 2>&1 || fail "the start check under strace failed"
# Left out: configuration read where present (/etc), and the plugins Qt opens only to read their
# names while it looks through its plugin folders (the platform it uses comes from libqt6gui6).
opened=$(grep -oE '"/(usr|lib|lib64|etc)/[^"]*"' "$work/opened" | tr -d '"' | sort -u |
         while read -r f; do [ -f "$f" ] && readlink -f "$f"; done | sort -u |
         grep -vE '^/etc/|/qt6/plugins/platforms/' || true)
grep -q 'qtbase_pt_BR.qm$' <<<"$opened" || fail "the start did not load Qt's Portuguese texts"
# The packages the program's package brings: its Depends, and theirs, down to the end.
declare -A brought=([veq]=1)
queue=(veq)
while [ ${#queue[@]} -gt 0 ]; do
    p=${queue[0]}
    queue=("${queue[@]:1}")
    for d in $(dpkg-query -W -f='${Depends}, ${Pre-Depends}' "$p" 2>/dev/null |
               tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:any//; s/[[:space:]]//g' | grep -v '^$'); do
        real=$(dpkg-query -W -f='${Package}\n' "$d" 2>/dev/null | head -n1)
        # A virtual package: whichever installed package provides it.
        [ -n "$real" ] || real=$(dpkg-query -W -f='${Package} ${Provides}\n' 2>/dev/null |
                                 grep -E "[ ,]$d( |,|$)" | head -n1 | cut -d' ' -f1)
        [ -n "$real" ] && [ -z "${brought[$real]:-}" ] && { brought[$real]=1; queue+=("$real"); }
    done
done
missing=""
while read -r f; do
    [ -n "$f" ] || continue
    owners=$(dpkg -S "$f" 2>/dev/null | sed -E 's/: .*//; s/:[a-z0-9]+//g; s/,/ /g') || true
    [ -n "$owners" ] || continue   # made at run time (caches), no package's
    ok=""
    for o in $owners; do
        # Every Debian system has the essential and required packages (the C library's locale
        # files, the time zones).
        [ -n "${brought[$o]:-}" ] ||
            dpkg-query -W -f='${Essential} ${Priority}\n' "$o" | grep -qE '^yes|required$' && ok=1
    done
    [ -n "$ok" ] || missing+="  $f ($owners)"$'\n'
done <<<"$opened"
[ -z "$missing" ] || fail "the program opens files of packages it does not depend on:"$'\n'"$missing"
echo "installed package: every file the start opens comes from its dependencies" \
     "($(wc -l <<<"$opened") files)"

version=$(run veq --version)
[ "$version" = "veq $(dpkg-deb -f "$deb" Version)" ] || fail "veq --version says \"$version\""
status=0
output=$(run veq --bogus 2>&1) || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <<<"$output")" -eq 1 ] && grep -q -- "--help" <<<"$output" ||
    fail "an unknown option: status $status, \"$output\""
status=0
output=$(run veq 2>&1) || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <<<"$output")" -eq 1 ] ||
    fail "without a display: status $status, \"$output\""
[ "$(stat -c %s /usr/bin/veq)" -lt 20000000 ] || fail "/usr/bin/veq is not stripped"
echo "installed package: started, version \"$version\", no display: \"$output\""

$as_root apt-get remove -y -qq veq </dev/null >/dev/null
[ ! -e /usr/bin/veq ] || fail "/usr/bin/veq is left after the removal"
echo "package removed"
