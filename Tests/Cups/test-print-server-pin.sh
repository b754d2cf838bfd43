#!/usr/bin/env bash
# Locked Print through a print server, where a queue asks for the PIN:
# - the server's queue asks (joblog in front of its printer): a driverless
#   desktop queue's job arrives without a PIN and waits on the server;
#   joblog-pin there releases it, and the printer receives a Locked Print
#   job with that PIN. A desktop queue made with the model's PPD sends a job
#   that already carries the desktop's request: it waits too, but the PIN
#   given on the server cannot change that request, so the job stops with an
#   error line rather than print without the lock the user asked for;
# - the desktop's queue asks (joblog in front of CUPS's ipp backend), made
#   with the model's PPD: the job waits on the desktop, joblog-pin there
#   releases it, and the server's printer receives the desktop's request, a
#   Locked Print job with that PIN;
# - the owner of a driverless desktop's job that waits on the server gives
#   its PIN from her desktop with joblog-pin at a terminal: the server,
#   which cannot tell her by its socket, asks for her login there, over an
#   encrypted connection, and the printer receives her Locked Print job;
#   from a pipe joblog-pin asks for no login and sends nothing.
source "$(dirname "$0")/cups-test.sh"
source "$here/print-server.sh"
source "$here/locked-queue.sh"
source "$here/office-users.sh"
trap 'cups_stop; office_users_remove' EXIT
PIN=26051
login=$(id -un)

CUPS_CONF_LINES=$(pin_queue_conf_lines) print_server_start "$JOBLOG_FILTER"
cups_add_backend "$JOBLOG_BACKEND" joblog 0700
cups_use server
cups_add_backend "$JOBLOG_BACKEND" joblog 0700
add_pin_queue office-locked "joblog:capture:$SERVER_OUT" password -o printer-is-shared=true
cups_use desktop
server_queue office "$PPD_MF6200"
desktop_queue classic "$PPD_MF6200" office-locked
desktop_queue driverless everywhere office-locked
add_pin_queue asks-here "joblog:ipp://$SERVER_AT/printers/office" password

earliest=$(minute_in "")
declare -A desktop_job
for queue in classic driverless asks-here; do
  job=$(tagged_job "$queue" "$CUPS_DIR") || exit 1
  desktop_job[$queue]=$(cups_print "$queue" "$job" -t "$queue") || exit 1
done

# The desktop's queue that asks holds its job; the other two pass theirs on,
# and the server holds both, in the order they came.
cups_wait_held "${desktop_job[asks-here]}"
cups_wait_jobs "${desktop_job[classic]}" "${desktop_job[driverless]}"
give_pin "${desktop_job[asks-here]}" "$PIN"
cups_wait_jobs "${desktop_job[asks-here]}"
for queue in classic driverless asks-here; do
  check_eq "desktop job of $queue: state" completed "${CUPS_JOB_STATE[${desktop_job[$queue]}]}"
done
cups_use server
cups_wait_held 1 2
declare -A server_job
for id in 1 2; do
  server_job[$(cups_job_attribute "$id" job-name)]=$id
  check_eq "server job $id: why it is held" cups-held-for-authentication \
    "$(cups_job_attribute "$id" job-state-reasons)"
done
give_pin "${server_job[classic]:-}" "$PIN"
give_pin "${server_job[driverless]:-}" "$PIN"
cups_wait_jobs 1 2 3
latest=$(minute_in "")

# The classic queue's job: stopped, its error line the job's message,
# nothing of it printed.
id=${server_job[classic]}
check_eq "from the classic queue: state" processing-stopped "${CUPS_JOB_STATE[$id]}"
check_eq "from the classic queue: the job's message" \
  "The job carries the Job Log request of the scheduler it came from; the PIN typed at printing cannot lock it" \
  "$(cups_job_attribute "$id" job-printer-state-message)"
check_eq "the server's printer received, each once" "asks-here
driverless" "$(server_captures | cut -d ' ' -f 1 | sort)"

while read -r tag file; do
  expected_requests "Locked Print" "$login" "" "$PIN" ""
  check_printer_received "$tag" "$file" "$EXPECTED" "$earliest" "$latest"
  check_request_first "$tag" "$file"
done < <(server_captures)

# The owner of a job on the server's queue, with a login there (a password
# the server's PAM checks), gives its PIN from her desktop, over TLS
# (libcups's CUPS_ENCRYPTION), as a desktop reaches a print server.
office_users_add 1
owner=${OFFICE_USERS[0]}
LOGIN=Jl-$RANDOM-login
printf '%s:%s\n' "$owner" "$LOGIN" | chpasswd || cups_fail "chpasswd cannot give $owner a password"
OWNER_PIN=86420864
# as_owner ADDRESS [NAME=value...] COMMAND...: the owner's command, at the
# scheduler ADDRESS.
as_owner() {
  local address=$1
  shift
  setpriv --reuid="$owner" --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8 CUPS_SERVER="$address" "$@"
}
cups_use desktop
work=$CUPS_DIR
cp "$SAMPLE_PS" "$work/remote.ps"
chmod 0644 "$work/remote.ps"
cp "$JOBLOG_PIN" "$work/joblog-pin"
answer=$(as_owner "$CUPS_SERVER" lp -d driverless -t remote "$work/remote.ps") ||
  cups_fail "lp as $owner refused"
answer=${answer#request id is driverless-}
cups_wait_jobs "${answer%% *}"
cups_use server
remote=$(server_job_owners | awk -v owner="$owner" '$2 == owner { print $1 }')
[ -n "$remote" ] || cups_fail "no job of $owner on the server"
cups_wait_held "$remote"
check_eq "joblog-pin from a pipe, at the server" \
  "joblog-pin: The scheduler at 127.0.0.1 asks for $owner's password there; run joblog-pin at a terminal
joblog-pin: Cannot release job $remote: Unauthorized" \
  "$(printf '%s\n' "$OWNER_PIN" | as_owner "$SERVER_AT" CUPS_ENCRYPTION=Required \
    "$work/joblog-pin" "$remote" 2>&1)"
check_eq "joblog-pin from a pipe: the job" pending-held "$(cups_job_state "$remote")"
shown=$(python3 "$here/at-terminal.py" "PIN for job $remote: " "$OWNER_PIN" \
  "Password of $owner at 127.0.0.1 (your login there): " "$LOGIN" \
  -- bash -c "$(declare -f as_owner); owner=$owner as_owner $SERVER_AT CUPS_ENCRYPTION=Required \
  $work/joblog-pin $remote" | tr -d '\r')
check_eq "joblog-pin at a terminal, at the server" "PIN for job $remote: 
Password of $owner at 127.0.0.1 (your login there): 
Job $remote goes on with its PIN

(echo on)" "$shown"
grep -q " - $owner .* 200 .*CUPS-Authenticate-Job" "$CUPS_DIR/log/access_log" ||
  check_fail "the server took no CUPS-Authenticate-Job from $owner, logged in"
grep -q 'Connection now encrypted' "$CUPS_DIR/log/error_log" ||
  check_fail "the desktop's joblog-pin did not reach the server encrypted"
cups_wait_jobs "$remote"
check_printed "the owner's job, released from her desktop" office-locked "$remote" \
  "$(printer_requests "Locked Print" "$owner" "" "$OWNER_PIN" "")" "$earliest" "$(minute_in "")"
check_login_nowhere() {
  ! grep -rqF -- "$LOGIN" "$CUPS_DIR/log" "$SERVER_OUT" || check_fail "$owner's login password is in $1"
}
check_login_nowhere "the server's logs or its printer's output"

checks_done
