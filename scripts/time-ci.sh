#!/usr/bin/env bash
# Times CI as the smallest machine the project may get runs it: `.ci/run` in a fresh clone of this
# checkout's current commit, from an empty compiler cache, on two processors (CORES, default the
# last two). Whatever else runs on the machine is left running: the run is meant to be measured
# with the other processors busy, so it samples the load average every 30 seconds and prints it
# beside each step's figures and the total at the end. The clone and its cache are removed after.
# Usage: scripts/time-ci.sh [log file]   (default: /tmp/time-ci-<date>.log)
set -euo pipefail
cd "$(dirname "$0")/.."
last=$(($(nproc --all) - 1))
cores=${CORES:-$((last - 1)),$last}
log=${1:-/tmp/time-ci-$(date +%Y%m%d-%H%M%S).log}
work=$(mktemp -d)
sampler=
cleanup() {
    [ -z "$sampler" ] || kill "$sampler" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
git clone -q . "$work/clone"
mkdir "$work/ccache"
(while true; do cut -d' ' -f1 /proc/loadavg >>"$work/load"; sleep 30; done) &
sampler=$!
echo "commit $(git rev-parse --short HEAD), processors $cores, empty compiler cache; log: $log"
status=0
# In a session of its own, as CI runs: the kernel shares the processors between sessions first, so
# within the caller's session the run would also share them with whatever else it runs.
(cd "$work/clone" && CCACHE_DIR="$work/ccache" setsid --wait taskset -c "$cores" bash .ci/run) \
    >"$log" 2>&1 || status=$?
grep '^=== .*s wall' "$log" || true
sort -n "$work/load" | awk '{ v[NR] = $1; sum += $1 }
    END { if (NR) printf "load average (1 min, every 30 s): %.1f to %.1f, mean %.1f\n",
                         v[1], v[NR], sum / NR }'
[ "$status" -eq 0 ] && echo "CI passed" || echo "CI failed (status $status): see $log"
exit $status
