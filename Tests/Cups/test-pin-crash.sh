#!/usr/bin/env bash
# A crash of the scheduler (SIGKILL: it writes nothing more) on the set-up
# the administrator's guide gives (DirtyCleanInterval 0, the joblog policy):
# - a job its owner released while its queue was stopped (the printer off)
#   is not forgotten: after the crash it is there with its PIN, and prints
#   Locked with it once the queue goes on; another user's next job gets an
#   ID of its own and waits for its own PIN;
# - answers a crash left in the spool for an ID that a later job got (what
#   a scheduler that wrote its state late forgot, the issue on a stock
#   set-up) never release that job: after a clean restart, which reads them
#   in for it, the job resumed waits again, with joblog's line saying why:
#   they were another user's (given over the socket, by number), or older
#   than the job; its owner then releases it with her own PIN.
source "$(dirname "$0")/cups-test.sh"
source "$here/../Gui/ordinary-user.sh"
source "$here/office-users.sh"
source "$here/locked-queue.sh"
trap 'cups_stop; office_users_remove' EXIT
locked_queue_start
user_setup
owner=$DESKTOP_USER
office_users_add 1
other=${OFFICE_USERS[0]}
USER_PIN=$(user_copy "$JOBLOG_PIN") || exit 1
sample=$(user_copy "$SAMPLE_PS") || exit 1
# What the other user runs and prints, where he may (the tree may be in a
# home that is closed to him).
cp "$JOBLOG_PIN" "$CUPS_DIR/joblog-pin"
install -m 0644 "$SAMPLE_PS" "$CUPS_DIR/report.ps"
OWNER_PIN=47110815 OTHER_PIN=24682468 OLD_PIN=13571357
spool=$CUPS_DIR/spool

# The other user runs COMMAND through the scheduler's socket.
as_other() {
  setpriv --reuid="$other" --regid=nogroup --clear-groups \
    env -i PATH=/usr/sbin:/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8 CUPS_SERVER="$CUPS_SOCKET" \
    timeout 20 "$@"
}
other_print() {
  local answer
  answer=$(as_other lp -d locked -t "$1" "$CUPS_DIR/report.ps") || cups_fail "lp as $other refused"
  answer=${answer#request id is locked-}
  echo "${answer%% *}"
}

earliest=$(minute_in "")
released=$(user_print locked "$sample" -t Released) || exit 1
cups_wait_held "$released"
cupsdisable -h "$CUPS_SERVER" locked
give_pin --as-user "$released" "$OWNER_PIN" -u "$owner"
check_eq "released on a stopped queue" pending "$(cups_job_state "$released")"
cups_restart --crash
check_eq "after the crash: the released job" pending "$(cups_job_state "$released")"
next=$(other_print "Next") || exit 1
[ "$next" -gt "$released" ] || check_fail "after the crash, another job took the ID $next"
cupsenable -h "$CUPS_SERVER" locked
cups_wait_jobs "$released"
cups_wait_held "$next"
check_printed "the released job, after the crash" locked "$released" \
  "$(printer_requests "Locked Print" "$owner" "" "$OWNER_PIN" "")" "$earliest" "$(minute_in "")"
[ ! -e "$(captured locked "$next")" ] || check_fail "another user's next job reached the printer"

# answers_file ID USER-ID PIN [UID]: the answers cupsd would have kept for
# job ID (a%05d, root's alone), written a minute ago.
answers_file() {
  local file
  file=$(printf '%s/a%05d' "$spool" "$1")
  {
    echo CUPSD-AUTH-V3
    printf 'username %s\n' "$(printf '%s' "$2" | base64)"
    printf 'password %s\n' "$(printf '%s' "$3" | base64)"
    [ -z "${4:-}" ] || printf 'uid %s\n' "$4"
  } > "$file"
  chmod 0400 "$file"
  touch -d '1 minute ago' "$file"
}
# The jobs to come get the next IDs; the spool already holds answers for
# them, as a crash would leave them (cupsd reads them only when it loads a
# job from its spool): the owner's, given over the socket, for the other
# user's job; and answers given without a user number (over the network)
# for the owner's own.
answers_file $((next + 1)) "$owner" "$OLD_PIN" "$(id -u "$owner")"
answers_file $((next + 2)) "$owner" "$OLD_PIN"
others=$(other_print "Other's") || exit 1
owners=$(user_print locked "$sample" -t "Owner's") || exit 1
check_eq "the jobs' IDs" "$((next + 1)) $((next + 2))" "$others $owners"
cups_wait_held "$others" "$owners"
# A clean restart reads each job's answers back from the spool.
cups_restart
as_other lp -i "$others" -H resume || check_fail "$other cannot resume his own job"
as_user lp -i "$owners" -H resume || check_fail "$owner cannot resume her own job"
for job in "$others" "$owners"; do
  for ((i = 0; i < 100; i++)); do
    grep -q "\[Job $job\] Backend returned status 2" "$CUPS_DIR/log/error_log" && break
    sleep 0.1
  done
done
cups_wait_held "$others" "$owners"
check_eq "another user's answers: the job's message" \
  "Only the job's owner can give its PIN; the job waits for it: joblog-pin $others" \
  "$(cups_job_attribute "$others" job-printer-state-message)"
check_eq "answers older than the job: the job's message" \
  "The PIN the scheduler kept is older than the job; the job waits for its own: joblog-pin $owners" \
  "$(cups_job_attribute "$owners" job-printer-state-message)"
for job in "$others" "$owners"; do
  [ ! -e "$(captured locked "$job")" ] || check_fail "job $job reached the printer with answers not its own"
done

# Each owner gives the PIN: their own jobs print with it.
check_eq "$other gives his PIN" "Job $next goes on with its PIN" \
  "$(printf '%s\n' "$OTHER_PIN" | as_other "$CUPS_DIR/joblog-pin" "$next" 2>&1)"
check_eq "$other gives his PIN" "Job $others goes on with its PIN" \
  "$(printf '%s\n' "$OTHER_PIN" | as_other "$CUPS_DIR/joblog-pin" "$others" 2>&1)"
give_pin --as-user "$owners" "$OWNER_PIN" -u "$owner"
cups_wait_jobs "$next" "$others" "$owners"
latest=$(minute_in "")
for job in "$next" "$others"; do
  check_printed "$other's job $job" locked "$job" \
    "$(printer_requests "Locked Print" "$other" "" "$OTHER_PIN" "")" "$earliest" "$latest"
done
check_printed "$owner's job $owners" locked "$owners" \
  "$(printer_requests "Locked Print" "$owner" "" "$OWNER_PIN" "")" "$earliest" "$latest"

checks_done
