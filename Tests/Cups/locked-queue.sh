# What the tests of queues that ask for the PIN share, sourced after
# cups-test.sh. cupsd keeps the PIN of a job only when it runs as root:
# sourcing this skips the test for anyone else.
#
#   locked_queue_start [pin-only]
#                           a private scheduler with the built joblog (mode
#                           0700: cupsd runs it as root) and the capture-auth
#                           backend, and the queue "locked", which asks for a
#                           user name and password and prints to LOCKED_URI,
#                           joblog:capture-auth:CUPS_OUT; with pin-only,
#                           the queue "pin-only" too, which asks for the
#                           password alone
#   auth_file QUEUE ID      the file in which capture-auth wrote what a job's
#                           backend was handed
#   give_pin [--as-user] JOB PIN [-u USER-ID]
#                           joblog-pin gives JOB its PIN on standard input,
#                           run by the test's own user at the current
#                           scheduler or, with --as-user, by the desktop user
#                           (ordinary-user.sh) with USER_PIN, that user's copy
#                           of joblog-pin; fails the check unless joblog-pin
#                           says the job goes on
: "${JOBLOG_BACKEND:?the built joblog}" "${JOBLOG_PIN:?the built joblog-pin}"
skip_unless_root "cupsd keeps the PIN of a job only when it runs as root"

locked_queue_start() {
  cups_start "$JOBLOG_FILTER"
  cups_add_backend "$JOBLOG_BACKEND" joblog 0700
  cups_add_backend "$CUPS_HARNESS_DIR/capture-auth" capture-auth
  LOCKED_URI=joblog:capture-auth:$CUPS_OUT
  cups_add_queue_at locked "$LOCKED_URI" "$PPD_MF6200" -o printer-error-policy=abort-job \
    -o auth-info-required=username,password
  [ "${1:-}" != pin-only ] || cups_add_queue_at pin-only "$LOCKED_URI" "$PPD_MF6200" \
    -o printer-error-policy=abort-job -o auth-info-required=password
}

auth_file() {
  echo "$CUPS_OUT/$1-$2.auth"
}

give_pin() {
  local run=("$JOBLOG_PIN")
  if [ "$1" = --as-user ]; then
    run=(as_user "$USER_PIN")
    shift
  fi
  local job=$1 pin=$2
  shift 2
  check_eq "joblog-pin ${*:+$* }$job at $CUPS_SERVER" "Job ${job##*-} goes on with its PIN" \
    "$(printf '%s\n' "$pin" | "${run[@]}" "$@" "$job" 2>&1)"
}
