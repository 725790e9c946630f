#!/usr/bin/env bash
# Prints why each skipped test of a CTest run was skipped (CTest itself shows only "Skipped").
# Usage: skip-reasons.sh <build>/Testing/Temporary/LastTest.log
set -euo pipefail
[ -f "$1" ] || exit 0
reasons=$(awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
               /: Skipped$/ { getline reason; print "  " name ": " reason }' "$1" | sort -u)
[ -z "$reasons" ] || printf 'Skipped tests and why:\n%s\n' "$reasons"
