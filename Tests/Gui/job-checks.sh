# Checks of the jobs that a desktop client sent to the private scheduler,
# sourced after cups-test.sh.
#
#   jobs_by_title           waits until every job the scheduler knows has
#                           ended (their states then in CUPS_JOB_STATE) and
#                           fills the associative array JOB_OF: the job ID of
#                           each title
#   check_stopped WHAT ID QUEUE MESSAGE
#                           the job stopped with MESSAGE as its state
#                           message, and the printer received nothing of the
#                           document

jobs_by_title() {
  local ids id
  declare -gA JOB_OF=()
  mapfile -t ids < <(cups_job_states | cut -f1)
  [ "${#ids[@]}" -gt 0 ] || return 0
  cups_wait_jobs "${ids[@]}"
  for id in "${ids[@]}"; do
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
