#!/usr/bin/env bash
# joblog-pin's arguments: a job ID ("12" or "office-12") and -u, nothing
# else, and never a PIN; and a scheduler that cannot be reached is named as
# the cause. (Listing, asking and releasing jobs: Tests/Cups/test-backend-*.sh.)
set -u
source "$(dirname "$0")/../../Tests/Cups/checks.sh"
: "${JOBLOG_PIN:?the built joblog-pin}"

usage="Usage: joblog-pin [-u user-id] [job-id]"
# A port on loopback that nothing listens on: connecting is refused at once.
unreachable=127.0.0.1:1

# run ARGUMENT...: sets STATUS, OUT, ERR; standard input holds a PIN line.
run() {
  local out err
  out=$(mktemp) err=$(mktemp)
  printf '1234\n' | env -i PATH=/usr/bin:/bin HOME=/nonexistent CUPS_SERVER=$unreachable \
    "$JOBLOG_PIN" "$@" > "$out" 2> "$err"
  STATUS=$?
  OUT=$(cat "$out") ERR=$(cat "$err")
  rm -f "$out" "$err"
}

usage_cases=(-u "-u alice" "-u '' 12" -x "-x 12" abc 0 office- "12 13" "12 1234"
  "-u alice 12 1234" 12x 9999999999 "office-12-")
for arguments in "${usage_cases[@]}"; do
  eval "run $arguments"
  check_eq "joblog-pin $arguments: exit status" 2 "$STATUS"
  check_eq "joblog-pin $arguments: what it says" "$usage" "$ERR"
  check_eq "joblog-pin $arguments: output" "" "$OUT"
done

# Arguments it takes reach for the scheduler, which is not there.
run
check_eq "joblog-pin with no scheduler: exit status" 1 "$STATUS"
check_eq "joblog-pin with no scheduler: what it says" "joblog-pin: Cannot reach the scheduler at 127.0.0.1:1" "$ERR"
for arguments in 12 office-12 "-u alice 12" "-ualice office-12"; do
  eval "run $arguments"
  check_eq "joblog-pin $arguments with no scheduler: exit status" 1 "$STATUS"
  check_eq "joblog-pin $arguments with no scheduler: what it says" \
    "joblog-pin: Cannot reach the scheduler at 127.0.0.1:1" "$ERR"
done

checks_done
