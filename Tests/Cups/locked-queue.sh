# The start of the tests of the joblog backend, sourced after cups-test.sh:
# a private scheduler with the built joblog (mode 0700: cupsd runs it as
# root) and the capture-auth backend, and the queue "locked", which asks for
# a user name and password and prints to LOCKED_URI,
# joblog:capture-auth:CUPS_OUT. auth_file QUEUE ID names the file in which
# capture-auth wrote what a job's backend was handed.
# cupsd keeps a job's auth-info only when it runs as root: the test is
# skipped otherwise.
: "${JOBLOG_BACKEND:?the built joblog}" "${JOBLOG_PIN:?the built joblog-pin}"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: cupsd keeps the PIN of a job only when it runs as root"
  exit 77
fi

cups_start "$JOBLOG_FILTER"
cups_add_backend "$JOBLOG_BACKEND" joblog 0700
cups_add_backend "$CUPS_HARNESS_DIR/capture-auth" capture-auth
LOCKED_URI=joblog:capture-auth:$CUPS_OUT
cups_add_queue_at locked "$LOCKED_URI" "$PPD_MF6200" -o printer-error-policy=abort-job \
  -o auth-info-required=username,password

auth_file() {
  echo "$CUPS_OUT/$1-$2.auth"
}
