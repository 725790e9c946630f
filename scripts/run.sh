#!/usr/bin/env bash
# Installs what is missing, builds the program alone (the executable and its program folder; the
# tests, fuzz targets and benchmarks are left to scripts/test.sh), and starts it from its program
# folder.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "run.sh: checking the packages the build needs (scripts/install-deps.sh)"
scripts/install-deps.sh
echo "run.sh: building the program into build/ with ${JOBS:-$(nproc)} jobs (the first build takes" \
     "a few minutes; Ninja counts the steps)"
scripts/build.sh veq program_folder
echo "run.sh: starting build/program/veq"
exec build/program/veq "$@"
