#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitizers/
# (with clang and its libFuzzer where installed, else with g++), runs every test program whole
# (one process per program, so that memory used across tests is watched as well) and each fuzz
# target over its seeds, then fuzzes each target for FUZZ_SECONDS seconds (default 60), JOBS
# targets at once. A memory error, a leak or undefined behaviour fails the run. With
# DEBUG_INFO=OFF (as CI builds) it keeps the line tables only, not the whole debug information.
# `test-sanitizers.sh fuzz` (what CI runs) builds and runs the fuzz targets only: over their
# seeds, then FUZZ_SECONDS each. It builds with the sanitizers only what the fuzz targets link (the
# readers of files, no screen, no test); their seeds are written by the ordinary build's
# veq_fuzz_seeds (built into build/ when it is not there yet; when it is, build/ is left alone:
# configuring it again rewrites the test lists that a run of the tests there may be reading).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh sanitizers
sanitizers="-fsanitize=address,undefined"
compiler=g++
flags="$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer"
lines_only=-g1
if command -v clang++ >/dev/null; then
    compiler=clang++
    flags="$flags -fsanitize=fuzzer-no-link"
    lines_only=-gline-tables-only
fi
# Without debug information (DEBUG_INFO=OFF, as CI builds), the line tables alone are kept: a
# sanitizer's report still names the file and line of every frame, for far less compiling.
debug_info=ON
if [ "${DEBUG_INFO:-ON}" = OFF ]; then
    debug_info=OFF
    flags="$flags $lines_only"
fi
targets=()
tests='whole|fuzz'
seeds_program=
if [ "${1:-}" = fuzz ]; then
    targets=(--target fuzzers)
    tests=fuzz
    [ -x build/fuzz/veq_fuzz_seeds ] || scripts/build.sh veq_fuzz_seeds >/dev/null
    seeds_program=$PWD/build/fuzz/veq_fuzz_seeds
fi
cmake -S . -B build-sanitizers -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVEQ_DEBUG_INFO="$debug_info" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
      -DVEQ_FUZZ_SEEDS_PROGRAM="$seeds_program" >/dev/null
cmake --build build-sanitizers --parallel "${JOBS:-$(nproc)}" "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-sanitizers && ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --label-regex "$tests" \
    </dev/null)

if ! grep -q "VEQ_HAVE_LIBFUZZER:INTERNAL=1" build-sanitizers/CMakeCache.txt; then
    echo "No libFuzzer with $compiler: the fuzz targets ran over their seeds only."
    exit 0
fi
seconds=${FUZZ_SECONDS:-60}
fuzz=$PWD/build-sanitizers/fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each target fuzzes on one processor: JOBS of them at once (default: one per processor).
fuzz_target() {
    local name=${1%%:*}
    # New inputs go to a corpus of the run's own; the seeds are only read. A crash is written
    # into the work folder as crash-<hash>.
    mkdir "$work/$name"
    if ! (cd "$work" && "$fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 \
              -print_final_stats=1 "$work/$name" "$fuzz/seeds/${1#*:}" \
              </dev/null >"$work/$name.log" 2>&1); then
        tail -n 60 "$work/$name.log"
        echo "fuzz_$name failed"
        return 1
    fi
    echo "fuzz_$name: $(grep -m1 -o 'number_of_executed_units: *[0-9]*' "$work/$name.log" |
                        grep -o '[0-9]*$') inputs in $seconds s, no fault"
}
failed=0
running=0
for target in SubmissionFile:submission CarryOverFile:carryover Settings:settings \
              ReportTemplate:reports; do
    if [ "$running" -ge "${JOBS:-$(nproc)}" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    fuzz_target "$target" &
    running=$((running + 1))
done
for _ in $(seq "$running"); do
    wait -n || failed=1
done
exit $failed
