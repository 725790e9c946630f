#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache when present; JOBS jobs at once, default one
# per processor): everything, or the targets given (`build.sh veq program_folder`). BUILD_TYPE
# sets the build type (default RelWithDebInfo), DEBUG_INFO=OFF leaves out debug information.
set -euo pipefail
cd "$(dirname "$0")/.."
# One build at a time in build/ (CI builds the fuzz targets' seed writer beside the tests).
mkdir -p build
exec 9>build/.build-lock
flock 9
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
      -DVEQ_DEBUG_INFO="${DEBUG_INFO:-ON}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build --parallel "${JOBS:-$(nproc)}" "${targets[@]}"
