#!/usr/bin/env bash
# Jobs per second through an office's desktop and print server: the load of
# Tests/Cups/test-print-load.sh (8 users print 40 jobs each at once, through
# two private schedulers), with the filter on both schedulers and through
# queues whose PPDs have no filter of ours: the same jobs, the same pair,
# checked as the test checks them. Run by hand: make bench (as root, the
# users are users of their own).
#
#   bench/print-load.sh [BUILD_DIR]   BUILD_DIR defaults to build/release
#   LOAD_RUNS=3 bench/print-load.sh   runs of each, taking turns (the median is shown)
#   JOBLOG_LOAD_SEED=N                the jobs (the same in every run)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_tree=$(cd "$here/.." && pwd)
build=${1:-$source_tree/build/release}
filter=$(cd "$build" && pwd)/Filter/joblogfilter
runs=${LOAD_RUNS:-3}
seed=${JOBLOG_LOAD_SEED:-4711}

[ -x "$filter" ] || { echo "no filter at $filter; run make release first" >&2; exit 1; }

# One run of the load; echoes its jobs per second.
load_run() { # model|reference
  local out
  if ! out=$(JOBLOG_FILTER=$filter JOBLOG_SOURCE=$source_tree JOBLOG_LOAD_SEED=$seed \
    JOBLOG_LOAD_PPDS=$1 bash "$source_tree/Tests/Cups/test-print-load.sh" 2>&1); then
    grep -v '^[DI] \[' <<< "$out" | tail -n 30 >&2
    echo "the load run with PPDs '$1' failed" >&2
    return 1
  fi
  sed -n 's|^LOAD: .*: \([0-9.]*\) jobs/s$|\1|p' <<< "$out"
}

median() {
  printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"
}

echo "320 jobs of 8 users through a desktop and a print server, $runs runs each (seed $seed) ..."
with=() without=()
printf '\n%-5s %22s %22s\n' run 'with joblogfilter' 'without (jobs/s)'
for ((run = 1; run <= runs; run++)); do
  with+=("$(load_run model)")
  without+=("$(load_run reference)")
  printf '%-5s %22s %22s\n' "$run" "${with[-1]}" "${without[-1]}"
done
with_median=$(median "${with[@]}")
without_median=$(median "${without[@]}")
printf '%-5s %22s %22s\n' median "$with_median" "$without_median"
awk -v w="$with_median" -v o="$without_median" \
  'BEGIN { printf "with the filter on both schedulers: %.2f of the jobs per second without it\n", w / o }'
