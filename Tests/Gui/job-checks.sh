# Checks of the jobs that a desktop client sent to the private scheduler,
# sourced after cups-test.sh.
#
#   jobs_by_title           waits until every job the scheduler knows has
#                           ended (their states then in CUPS_JOB_STATE) and
#                           fills the associative array JOB_OF: the job ID of
#                           each title
#   jobs_titled             fills JOB_OF at once, for jobs that may wait
#   check_stopped WHAT ID QUEUE MESSAGE
#                           the job stopped with MESSAGE as its state
#                           message, and the printer received nothing of the
#                           document
#   check_locked_print WHAT QUEUE ID USER-ID PIN EARLIEST LATEST
#                           the printer received the job as a Locked Print
#                           job with PIN under USER-ID, stamped between the
#                           two minutes

jobs_by_title() {
  local ids
  mapfile -t ids < <(cups_job_states | cut -f1)
  [ "${#ids[@]}" -eq 0 ] || cups_wait_jobs "${ids[@]}"
  jobs_titled
}

jobs_titled() {
  local id
  declare -gA JOB_OF=()
  for id in $(cups_job_states | cut -f1); do
    JOB_OF[$(cups_job_attribute "$id" job-name)]=$id
  done
}

check_stopped() {
  local what=$1 id=$2 queue=$3 message=$4 out
  check_eq "$what: job state" processing-stopped "${CUPS_JOB_STATE[$id]:-}"
  check_eq "$what: the job's message" "$message" "$(cups_job_attribute "$id" job-printer-state-message)"
  out=$(captured "$queue" "$id")
  if [ -f "$out" ] && grep -a -q -E '^%%BeginProlog|setuserinfo|showpage' "$out"; then
    check_fail "$what: the printer received part of the document:"$'\n'"$(head -n 30 "$out")"
  fi
}

check_locked_print() {
  local what=$1 queue=$2 id=$3 user_id=$4 pin=$5 earliest=$6 latest=$7
  printer_report "$(captured "$queue" "$id")"
  check_stamps "$what" "$earliest" "$latest"
  check_eq "$what: what the printer received" \
    "PRINTER setuserinfo userid=($user_id) usercode=() time=(STAMP)
PRINTER secureprint userid=($user_id) time=(STAMP) password=($pin)" "$REPORT"
}
