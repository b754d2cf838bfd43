# What the tests of queues that ask for the PIN share, sourced after
# cups-test.sh. cupsd keeps the PIN of a job only when it runs as root:
# sourcing this skips the test for anyone else.
#
# The queues are set up as the administrator's guide says: the scheduler's
# cupsd.conf ends with the package's policy file (PIN_QUEUE_POLICY: the
# "joblog" policy, which authenticates every operation on a job, and
# DirtyCleanInterval 0), each queue has printer-op-policy joblog, and the
# desktop user's clients (ordinary-user.sh) reach the scheduler through its
# socket (CUPS_USER_SERVER), as a desktop's reach /run/cups/cups.sock.
#
#   locked_queue_start [pin-only]
#                           a private scheduler with the built joblog (mode
#                           0700: cupsd runs it as root) and the capture-auth
#                           backend, and the queue "locked", which asks for a
#                           user name and password and prints to LOCKED_URI,
#                           joblog:capture-auth:CUPS_OUT; with pin-only,
#                           the queue "pin-only" too, which asks for the
#                           password alone
#   pin_queue_conf_lines    echoes CUPS_CONF_LINES with the policy file
#                           after them, for a scheduler started otherwise
#   add_pin_queue NAME URI AUTH-INFO-REQUIRED [lpadmin options]
#                           a queue that asks for the PIN, as the guide
#                           makes one, with the MF 6200 PPD (or
#                           PIN_QUEUE_PPD)
#   auth_file QUEUE ID      the file in which capture-auth wrote what a job's
#                           backend was handed
#   give_pin [--as-user] JOB PIN [-u USER-ID]
#                           joblog-pin gives JOB its PIN on standard input,
#                           run by the test's own user at the current
#                           scheduler's socket (where cupsd knows who gives
#                           it) or, with --as-user, by the desktop user
#                           (ordinary-user.sh) with USER_PIN, that user's copy
#                           of joblog-pin; fails the check unless joblog-pin
#                           says the job goes on
: "${JOBLOG_BACKEND:?the built joblog}" "${JOBLOG_PIN:?the built joblog-pin}"
skip_unless_root "cupsd keeps the PIN of a job only when it runs as root"

PIN_QUEUE_POLICY=$JOBLOG_SOURCE/Backend/joblog-policy.conf

pin_queue_conf_lines() {
  printf '%s\n' "${CUPS_CONF_LINES:-}"
  cat "$PIN_QUEUE_POLICY"
}

add_pin_queue() {
  local name=$1 uri=$2 asks=$3
  shift 3
  cups_add_queue_at "$name" "$uri" "${PIN_QUEUE_PPD:-$PPD_MF6200}" -o printer-error-policy=abort-job \
    -o auth-info-required="$asks" -o printer-op-policy=joblog "$@"
}

locked_queue_start() {
  CUPS_CONF_LINES=$(pin_queue_conf_lines) cups_start "$JOBLOG_FILTER"
  CUPS_USER_SERVER=$CUPS_SOCKET
  cups_add_backend "$JOBLOG_BACKEND" joblog 0700
  cups_add_backend "$CUPS_HARNESS_DIR/capture-auth" capture-auth
  LOCKED_URI=joblog:capture-auth:$CUPS_OUT
  add_pin_queue locked "$LOCKED_URI" username,password
  [ "${1:-}" != pin-only ] || add_pin_queue pin-only "$LOCKED_URI" password
}

auth_file() {
  echo "$CUPS_OUT/$1-$2.auth"
}

give_pin() {
  local run=(env CUPS_SERVER="$CUPS_SOCKET" "$JOBLOG_PIN")
  if [ "$1" = --as-user ]; then
    run=(as_user "$USER_PIN")
    shift
  fi
  local job=$1 pin=$2
  shift 2
  check_eq "joblog-pin ${*:+$* }$job at $CUPS_SOCKET" "Job ${job##*-} goes on with its PIN" \
    "$(printf '%s\n' "$pin" | "${run[@]}" "$@" "$job" 2>&1)"
}
