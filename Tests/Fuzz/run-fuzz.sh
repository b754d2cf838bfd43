#!/usr/bin/env bash
# Runs every libFuzzer target of a JOBLOG_FUZZ=ON build tree for SECONDS each,
# one after the other. New inputs go to a scratch corpus in the build tree (the
# corpora in the source tree stay as they are); a crash's input is kept under
# BUILD/crashes. Exits 1 when any target found a fault.
#   run-fuzz.sh BUILD SECONDS [NAME...]      (no NAME: every target)
set -uo pipefail

build=${1:?usage: run-fuzz.sh BUILD SECONDS [NAME...]}
seconds=${2:?usage: run-fuzz.sh BUILD SECONDS [NAME...]}
shift 2
list="$build/fuzz-targets.tsv"
if [ ! -s "$list" ]; then
  echo "run-fuzz: $list lists no fuzz target (configure with -DJOBLOG_FUZZ=ON)" >&2
  exit 2
fi

names=() binaries=() corpora=() dictionaries=()
while IFS=$'\t' read -r name binary corpus dictionary; do
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qxF "$name"; then continue; fi
  names+=("$name"); binaries+=("$binary"); corpora+=("$corpus"); dictionaries+=("$dictionary")
done < "$list"
if [ ${#names[@]} -eq 0 ]; then
  echo "run-fuzz: no such target: $*" >&2
  exit 2
fi

mkdir -p "$build/crashes" "$build/logs"
echo "run-fuzz: building ${names[*]} (log: $build/logs/build.log)"
if ! cmake --build "$build" -j"${JOBS:-2}" --target "${names[@]}" > "$build/logs/build.log" 2>&1; then
  tail -n 40 "$build/logs/build.log" >&2
  echo "run-fuzz: the build failed" >&2
  exit 2
fi

failed=()
for i in "${!names[@]}"; do
  name=${names[$i]}
  scratch="$build/corpora/$name"
  log="$build/logs/$name.log"
  mkdir -p "$scratch"
  options=(-max_total_time="$seconds" -timeout=25 -print_final_stats=1
           -artifact_prefix="$build/crashes/$name-")
  # The targets' diagnostics for malformed input would flood the log; libFuzzer's
  # own lines and the sanitizers' reports still come through.
  options+=(-close_fd_mask=2)
  [ -n "${dictionaries[$i]}" ] && options+=(-dict="${dictionaries[$i]}")
  before=$(ls "$build/crashes" | grep -c "^$name-" || true)
  echo "run-fuzz: $name for ${seconds}s (log: $log)"
  "${binaries[$i]}" "${options[@]}" "$scratch" "${corpora[$i]}" > "$log" 2>&1
  status=$?
  grep -E '^Done [0-9]+ runs' "$log" | sed "s/^/  /"
  grep -E '#[0-9]+.*(cov|ft):' "$log" | tail -n 1 | sed "s/^/  /"
  after=$(ls "$build/crashes" | grep -c "^$name-" || true)
  if [ $status -ne 0 ] || [ "$after" -ne "$before" ]; then
    failed+=("$name")
    echo "run-fuzz: $name FOUND A FAULT (status $status)"
    awk '/ERROR: |deadly signal|runtime error|out-of-memory|timeout after/ { on = 1 }
         on && shown < 25 { print "  " $0; shown++ }' "$log"
    grep -E '^SUMMARY' "$log" | sed 's/^/  /'
    for artifact in $(ls -t "$build/crashes" | grep "^$name-" | head -n $((after - before))); do
      # Once more with the target's own stderr, for its check or fatal line.
      "${binaries[$i]}" "$build/crashes/$artifact" > "$log.rerun" 2>&1
      grep -E 'fuzz check failed|JobLogPlatform: ' "$log.rerun" | tail -n 3 | sed 's/^/  /'
      echo "run-fuzz: input kept in $build/crashes/$artifact; rerun it with"
      echo "    ${binaries[$i]} $build/crashes/$artifact"
    done
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzz: faults found by: ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzz: no faults found by: ${names[*]}"
