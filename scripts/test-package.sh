#!/usr/bin/env bash
# Makes the Debian package of the build in build/, checks it with lintian (no error and no
# warning), installs it with apt-get, starts the installed program (VEQ_START_CHECK) in an empty
# home, asks it its version and starts it without a display, then removes the package.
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
version=$(run veq --version)
[ "$version" = "veq $(dpkg-deb -f "$deb" Version)" ] || fail "veq --version says \"$version\""
status=0
output=$(run veq 2>&1) || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <<<"$output")" -eq 1 ] ||
    fail "without a display: status $status, \"$output\""
[ "$(stat -c %s /usr/bin/veq)" -lt 20000000 ] || fail "/usr/bin/veq is not stripped"
echo "installed package: started, version \"$version\", no display: \"$output\""

$as_root apt-get remove -y -qq veq </dev/null >/dev/null
[ ! -e /usr/bin/veq ] || fail "/usr/bin/veq is left after the removal"
echo "package removed"
