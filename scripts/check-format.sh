#!/usr/bin/env bash
# Checks the layout of the C++ lines changed since BASE (default: the commit before the last, so
# that CI checks what the last commit or merge brought) against .clang-format, with clang-format 16
# (`scripts/install-deps.sh format` installs it): untouched lines are left as they are. Prints the
# changes the formatter would make and fails when there are any.
# Usage: check-format.sh [BASE]   (e.g. `check-format.sh main` before a merge)
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-HEAD^}
formatter=$(command -v clang-format-diff-16 || true)
if [ -z "$formatter" ]; then
    echo "check-format: clang-format 16 is missing (scripts/install-deps.sh format installs it)" >&2
    exit 1
fi
if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
    echo "check-format: no commit $base here (a shallow clone?): nothing to compare with"
    exit 0
fi
# A hunk that only removes lines has no line to check; the formatter refuses one at a file's top.
changes=$(git diff -U0 --no-color "$base" -- '*.cpp' '*.h' | sed -E '/^@@ [^+]*\+[0-9]+,0 @@/d' |
    "$formatter" -p1 -binary clang-format-16)
if [ -n "$changes" ]; then
    echo "$changes"
    echo "check-format: the lines above, changed since $base, do not follow .clang-format;" \
         "clang-format-16 -i on them, or scripts/check-format.sh shows them again"
    exit 1
fi
echo "check-format: the C++ lines changed since $base follow .clang-format"
