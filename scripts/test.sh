#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen, no input needed). Each test
# program runs in a home folder of its own; the real home is checked to be left as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
started=$SECONDS
scripts/build.sh
echo "build: $((SECONDS - started)) s wall"

# The names at the top of the home, and what its settings, data, cache and documents folders
# hold (but the compiler caches, which a build beside the tests may fill: this run's, and the
# usual one when this run has another, as other builds of the same user keep filling it).
home_state() {
    local cache
    cache=$(ccache -k cache_dir 2>/dev/null || true)
    ls -A "$HOME"
    for folder in .config .local .cache Documents Documentos; do
        [ -d "$HOME/$folder" ] || continue
        find "$HOME/$folder" \( -path "${cache:-/nonexistent}" -o -path "$HOME/.cache/ccache" \
            -o -path "$HOME/.config/ccache" \) -prune -o -printf '%p %s %T@\n'
    done | sort
}

home_before=$(mktemp)
home_after=$(mktemp)
trap 'rm -f "$home_before" "$home_after"' EXIT
home_state >"$home_before"
status=0
started=$SECONDS
# Each test program whole, in one process, and the tests that are no program's cases (the installed
# program, the templates, the layers, the fuzz seeds); `ctest -L case` runs the cases one by one.
(cd build && ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 180 --label-exclude case \
    </dev/null) || status=$?
echo "tests: $((SECONDS - started)) s wall"
scripts/skip-reasons.sh build/Testing/Temporary/LastTest.log
home_state >"$home_after"
if ! diff "$home_before" "$home_after" >/dev/null; then
    echo "The tests changed the real home ($HOME):"
    diff "$home_before" "$home_after" || true
    status=1
fi
exit $status
