#!/usr/bin/env bash
# The scheduler's log and a job's options, at the stock LogLevel warn: cupsd
# keeps each job's debug lines (its filters' command lines, the job's
# options and password among them) and writes them to error_log when the
# job stops with an error; with LogDebugHistory 0, as the administrator's
# guide advises, the log holds no option of the job. A Locked Print job
# with a password the model cannot take stops in the filter.
source "$(dirname "$0")/cups-test.sh"
secret=97x531

work=$(mktemp -d "${TMPDIR:-/tmp}/joblog-log.XXXXXX") || exit 1
trap 'cups_stop; rm -rf "$work"' EXIT

# log_after_failure CONF-LINES LOG: LOG is error_log once a job stopped in
# the filter, from a scheduler with the stock level and CONF-LINES.
log_after_failure() {
  local job
  CUPS_CONF_LINES=$'LogLevel warn\n'$1 cups_start "$JOBLOG_FILTER"
  cups_add_queue office "$PPD_LP4100"
  job=$(cups_print office "$SAMPLE_PS" -o com.zelvo.pm.JobType=LockedPrint \
    -o com.zelvo.pm.Password="$secret") || exit 1
  cups_wait_jobs "$job"
  check_eq "the job, with '$1'" processing-stopped "${CUPS_JOB_STATE[$job]}"
  cp "$CUPS_DIR/log/error_log" "$2"
  cups_stop
}

log_after_failure "" "$work/stock"
grep -qF -- "$secret" "$work/stock" ||
  check_fail "the stock debug history no longer writes a failed job's options; the guide says it does"
log_after_failure "LogDebugHistory 0" "$work/none"
check_eq "with LogDebugHistory 0: the password in error_log" "" "$(grep -F -- "$secret" "$work/none")"

checks_done
