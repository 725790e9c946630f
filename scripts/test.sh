#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen, no input needed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 180 </dev/null
