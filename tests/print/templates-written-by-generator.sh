#!/usr/bin/env bash
# The shipped report templates are what their generator writes: a section changed by hand in
# data/reports/ and not in the generator would be undone by the next run of it.
# Usage: templates-written-by-generator.sh <python3> <source folder>
set -euo pipefail
python=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$python" "$src/tools/make_report_templates.py" "$work" >/dev/null
if ! diff -r "$src/data/reports" "$work"; then
    echo "data/reports/ differs from what tools/make_report_templates.py writes (above)." >&2
    exit 1
fi
