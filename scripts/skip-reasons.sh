#!/usr/bin/env bash
# Prints why each skipped test of a CTest run was skipped (CTest itself shows only "Skipped").
# Usage: skip-reasons.sh <build>/Testing/Temporary/LastTest.log
set -euo pipefail
[ -f "$1" ] || exit 0
# Google Test prints "<file>:<line>: Skipped", the reason on the next line, then the case's name
# on a line "[  SKIPPED ] <Suite.Case> (<n> ms)", whether the program ran whole or one case.
reasons=$(awk '/: Skipped$/ { getline reason }
               /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ { print "  " $4 ": " reason; reason = "" }' "$1" |
          sort -u)
[ -z "$reasons" ] || printf 'Skipped tests and why:\n%s\n' "$reasons"
