#!/usr/bin/env bash
# Only its owner releases a job that waits for its PIN, on the queue the
# administrator's guide sets up (the package's "joblog" policy): another
# local user who names the owner (CUPS_USER, lp -U, lpmove -U, ipptool's
# requesting-user-name), over the scheduler's socket and over its port,
# gives the job a PIN, moves, holds, resumes, restarts, retitles or cancels
# it: each is refused, the printer receives nothing, and the job still
# waits, as it was. The owner then releases it with joblog-pin over the
# socket (no password asked: cupsd knows her by the socket) and it arrives
# Locked with her PIN. The same other user on a queue with Debian's stock
# policy is the attack that works: joblog stops such a queue before it holds
# anything. And joblog-pin, asked for a PIN while the owner moves the job to
# a queue that asks for none, sends nothing and says where the job went.
source "$(dirname "$0")/cups-test.sh"
: "${JOBLOG_POLICY_FILE:?where the policy file is installed}"
source "$here/../Gui/ordinary-user.sh"
source "$here/office-users.sh"
source "$here/locked-queue.sh"
trap 'cups_stop; office_users_remove' EXIT
# Debian's stock default policy, under a name of its own beside the test
# scheduler's own default.
# A completed job keeps its document, as by Debian's default (a day), so
# that it can be printed again.
CUPS_CONF_LINES=$(sed -n '/^<Policy default>/,/^<\/Policy>/p' /usr/share/cups/cupsd.conf.default |
  sed 's/^<Policy default>/<Policy debian-default>/')
[ -n "$CUPS_CONF_LINES" ] || cups_fail "no default policy in /usr/share/cups/cupsd.conf.default"
CUPS_CONF_LINES+=$'\nPreserveJobFiles Yes'
locked_queue_start
cups_add_queue plain "$PPD_MF6200" -o printer-op-policy=debian-default
cups_add_queue plain-2 "$PPD_MF6200" -o printer-op-policy=debian-default
add_pin_queue stock-policy "$LOCKED_URI" username,password -o printer-op-policy=debian-default
user_setup
owner=$DESKTOP_USER
office_users_add 1
other=${OFFICE_USERS[0]}
USER_PIN=$(user_copy "$JOBLOG_PIN") || exit 1
home_file() {
  as_user tee "$DESKTOP_HOME/$1" > /dev/null
}
home_file report.ps < "$SAMPLE_PS"
OWNER_PIN=24681357 OTHER_PIN=11112222
TITLE="Owner's report"

# The other user runs COMMAND... at ADDRESS (the socket or the port), with
# nothing on standard input, so that no password can be typed; its output
# goes to $CUPS_DIR/other.out.
as_other() {
  local address=$1
  shift
  setpriv --reuid="$other" --regid=nogroup --clear-groups \
    env -i PATH=/usr/sbin:/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8 CUPS_SERVER="$address" \
    timeout 20 "$@" < /dev/null > "$CUPS_DIR/other.out" 2>&1
}
# What the other user runs and reads, where he may (the tree may be in a
# home that is closed to him).
cp "$JOBLOG_PIN" "$CUPS_DIR/joblog-pin"
cp "$here/ipp-authenticate-job.test" "$here/ipp-set-job-attributes.test" "$CUPS_DIR/"
chmod 0755 "$CUPS_DIR/joblog-pin"
chmod 0644 "$CUPS_DIR"/*.test

# The job's state, reason, queue and title, one line.
job_as_it_stands() {
  local job=$1
  printf '%s %s %s %s' "$(cups_job_state "$job")" "$(cups_job_attribute "$job" job-hold-until)" \
    "$(cups_job_attribute "$job" job-printer-uri | sed 's|.*/||')" \
    "$(cups_job_attribute "$job" job-name)"
}

# Name | where the other user runs it: the scheduler's socket or its port |
# what it runs, naming the owner and the job ($job; $host is where ipptool
# goes, $files where its request files are)
cases=(
  "joblog-pin, CUPS_USER the owner's|socket|printf '%s\n' $OTHER_PIN | CUPS_USER=$owner $CUPS_DIR/joblog-pin -u $other \$job"
  "joblog-pin, CUPS_USER the owner's|port|printf '%s\n' $OTHER_PIN | CUPS_USER=$owner $CUPS_DIR/joblog-pin -u $other \$job"
  "CUPS-Authenticate-Job as the owner|socket|ipptool -d user=$owner -d job=\$job -d pin=$OTHER_PIN ipp://\$host/jobs \$files/ipp-authenticate-job.test"
  "CUPS-Authenticate-Job as the owner|port|ipptool -d user=$owner -d job=\$job -d pin=$OTHER_PIN ipp://\$host/jobs \$files/ipp-authenticate-job.test"
  "lpmove, CUPS_USER the owner's|socket|CUPS_USER=$owner lpmove \$job plain"
  "lpmove, CUPS_USER the owner's|port|CUPS_USER=$owner lpmove \$job plain"
  "lp -H resume|socket|lp -U $owner -i \$job -H resume"
  "lp -H resume|port|lp -U $owner -i \$job -H resume"
  "lp -H hold|socket|lp -U $owner -i \$job -H hold"
  "Set-Job-Attributes: a title that asks for a password, a password of its own|socket|ipptool -d user=$owner -d job=\$job -d 'title=Session locked: type your password' -d password=1111 ipp://\$host/jobs \$files/ipp-set-job-attributes.test"
  "Set-Job-Attributes: a title that asks for a password, a password of its own|port|ipptool -d user=$owner -d job=\$job -d 'title=Session locked: type your password' -d password=1111 ipp://\$host/jobs \$files/ipp-set-job-attributes.test"
  "cancel -U the owner|port|cancel -U $owner \$job"
)

earliest=$(minute_in "")
job=$(user_print locked "$DESKTOP_HOME/report.ps" -t "$TITLE") || exit 1
cups_wait_held "$job"
waiting=$(job_as_it_stands "$job")
check_eq "the owner's job waits" "pending-held auth-info-required locked $TITLE" "$waiting"

other_tries() {
  local name command where host
  IFS='|' read -r name where command <<< "$1"
  host=$CUPS_SERVER
  [ "$where" = port ] || host=${CUPS_SOCKET//\//%2F}
  local address=$CUPS_SERVER
  [ "$where" = port ] || address=$CUPS_SOCKET
  command=${command//\$job/$job}
  command=${command//\$host/$host}
  command=${command//\$files/$CUPS_DIR}
  if as_other "$address" sh -c "$command"; then
    check_fail "$name ($where): the other user's command succeeded: $(cat "$CUPS_DIR/other.out")"
  elif ! grep -q -E 'Unauthorized|Forbidden' "$CUPS_DIR/other.out"; then
    check_fail "$name ($where): refused, but not for who asked: $(cat "$CUPS_DIR/other.out")"
  fi
  if [ -n "${2:-}" ]; then
    check_eq "$name ($where): the job's state" "$2" "$(cups_job_state "$job")"
    return
  fi
  check_eq "$name ($where): the job as it stands" "$waiting" "$(job_as_it_stands "$job")"
  [ ! -e "$(captured locked "$job")" ] || check_fail "$name ($where): job $job reached the printer"
}
for row in "${cases[@]}"; do other_tries "$row"; done

# The owner releases it, over the socket, with no password.
give_pin --as-user "$job" "$OWNER_PIN" -u "$owner"
cups_wait_jobs "$job"
latest=$(minute_in "")
check_printed "the owner's job" locked "$job" "$(printer_requests "Locked Print" "$owner" "" \
  "$OWNER_PIN" "")" "$earliest" "$latest"

# Printed again by another user, it would wait for a PIN once more, which
# that user could then give it.
printed=$(md5sum < "$(captured locked "$job")")
for where in socket port; do
  other_tries "lp -H restart of the completed job|$where|CUPS_USER=$owner lp -i \$job -H restart" completed
done
check_eq "the completed job, printed once" "$printed" "$(md5sum < "$(captured locked "$job")")"

# What the stock policy lets the other user do, naming the owner: a job the
# owner holds on an ordinary queue is moved by him, and printed.
kept=$(user_print plain "$DESKTOP_HOME/report.ps" -H indefinite -t "Kept") || exit 1
cups_wait_held "$kept"
for command in "lpmove $kept plain-2" "lp -i $kept -H resume"; do
  as_other "$CUPS_SOCKET" env CUPS_USER="$owner" sh -c "$command" ||
    check_fail "the stock policy: $command, naming the owner, was refused: $(cat "$CUPS_DIR/other.out")"
done
cups_wait_jobs "$kept"
check_eq "the stock policy: the owner's held job, moved and printed by another user" \
  "completed plain-2" "${CUPS_JOB_STATE[$kept]} $(cups_job_attribute "$kept" job-printer-uri | sed 's|.*/||')"

# A queue that asks for the PIN with the stock policy: joblog stops it
# before the job waits, and nothing reaches the printer.
stock=$(user_print stock-policy "$DESKTOP_HOME/report.ps") || exit 1
for ((i = 0; i < 100; i++)); do
  [ "$(cups_printer_attribute stock-policy printer-state)" = stopped ] && break
  sleep 0.1
done
check_eq "a queue with the stock policy: the queue" "stopped" \
  "$(cups_printer_attribute stock-policy printer-state)"
check_eq "a queue with the stock policy: why" \
  "The queue's policy debian-default lets CUPS-Authenticate-Job go without authentication; give the queue printer-op-policy joblog ($JOBLOG_POLICY_FILE)" \
  "$(cups_printer_attribute stock-policy printer-state-message)"
check_eq "a queue with the stock policy: the job" pending "$(cups_job_state "$stock")"
[ ! -e "$(captured stock-policy "$stock")" ] || check_fail "a queue with the stock policy: the job reached the printer"
cancel -h "$CUPS_SERVER" "$stock"

# joblog-pin has found the job waiting and reads its PIN when the owner
# moves the job to a queue that asks for none: it sends nothing, and says
# where the job is.
moved=$(user_print locked "$DESKTOP_HOME/report.ps" -t "Moved report") || exit 1
cups_wait_held "$moved"
mkfifo "$CUPS_DIR/pin"
chmod 0666 "$CUPS_DIR/pin"
as_user "$USER_PIN" -u "$owner" "$moved" < "$CUPS_DIR/pin" > "$CUPS_DIR/moved.out" 2>&1 &
pin_pid=$!
exec 5> "$CUPS_DIR/pin"
for ((i = 0; i < 100; i++)); do
  grep -q pipe_read "/proc/$pin_pid/task/"*/wchan 2> /dev/null && break
  sleep 0.1
done
as_user /usr/sbin/lpmove "$moved" plain || check_fail "the owner cannot move her job"
printf '%s\n' "$OWNER_PIN" >&5
exec 5>&-
wait "$pin_pid"
check_eq "joblog-pin, the job moved meanwhile: its status" 1 "$?"
check_eq "joblog-pin, the job moved meanwhile: what it says" \
  "joblog-pin: Job $moved is on plain now; its PIN was not sent" "$(cat "$CUPS_DIR/moved.out")"
check_eq "the moved job" "pending-held auth-info-required plain Moved report" \
  "$(job_as_it_stands "$moved")"
[ ! -e "$(captured plain "$moved")" ] || check_fail "the moved job reached the printer"
check_eq "joblog-pin's list, the job moved to a queue that asks for no PIN" "" "$(as_user "$USER_PIN")"

checks_done
