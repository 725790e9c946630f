#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache when present; JOBS jobs at once, default one
# per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build --parallel "${JOBS:-$(nproc)}"
