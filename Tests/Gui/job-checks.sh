# Checks of the jobs that a desktop client sent to the private scheduler,
# sourced after cups-test.sh.
#
#   jobs_by_title           waits until every job the scheduler knows has
#                           ended (their states then in CUPS_JOB_STATE) and
#                           fills the associative array JOB_OF: the job ID of
#                           each title
#   jobs_titled             fills JOB_OF at once, for jobs that may wait
#   titled_job WHAT TITLE   the ID of the job titled TITLE into JOB_ID;
#                           fails the check WHAT (and returns 1) where no
#                           such job reached cupsd
#   check_locked_print WHAT QUEUE ID USER-ID PIN EARLIEST LATEST
#                           the job completed, and the printer received it
#                           as a Locked Print job with PIN under USER-ID,
#                           stamped between the two minutes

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

titled_job() {
  JOB_ID=${JOB_OF[$2]:-}
  [ -n "$JOB_ID" ] && return
  check_fail "$1: no job \"$2\" reached cupsd"
  return 1
}

check_locked_print() {
  local what=$1 queue=$2 id=$3 user_id=$4 pin=$5 earliest=$6 latest=$7
  expected_requests "Locked Print" "$user_id" "" "$pin" ""
  check_printed "$what" "$queue" "$id" "$EXPECTED" "$earliest" "$latest"
}
