#!/usr/bin/env bash
# The joblog backend and joblog-pin through the scheduler, on queues that
# print to joblog:capture-auth:DIR (the capture backend, which also writes
# down the auth-info it was handed and the user it ran as):
# - on a queue that asks for a user name and password, a job printed with lp
#   by an ordinary user is held for authentication and nothing of it reaches
#   the printer; a job with a PIN of its own, or sent with auth-info as the
#   GTK dialog sends it, prints at once;
# - joblog-pin lists each user's own waiting jobs;
# - joblog-pin releases a job with the PIN from standard input, or typed at a
#   terminal without echo (the user ID offering the login name): the job runs
#   again, the printer receives a Locked Print job with them, the wrapped
#   backend is handed neither and runs as lp, as it would unwrapped;
# - a queue that asks for nothing prints each job at once, as the capture
#   backend alone would;
# - a job whose filters write more than a pipe holds is read to its end and
#   held, and its filters end well.
# cupsd keeps a job's auth-info only when it runs as root: skipped otherwise.
source "$(dirname "$0")/cups-test.sh"
source "$here/../Gui/ordinary-user.sh"
source "$here/locked-queue.sh"
locked_queue_start
cups_add_queue_at open "$LOCKED_URI" "$PPD_MF6200"
cups_add_queue reference "$PPD_MF6200"
user_setup
USER_PIN=$(user_copy "$JOBLOG_PIN") || exit 1
sample=$(user_copy "$SAMPLE_PS") || exit 1
PIN=73519024
earliest=$(minute_in "")

# lp_as USER QUEUE [lp options]: the sample printed by USER (the desktop
# user, or the test's own, who prints as cups_print does); echoes the job's ID.
lp_as() {
  local user=$1 queue=$2
  shift 2
  if [ "$user" != "$DESKTOP_USER" ]; then
    cups_print "$queue" "$SAMPLE_PS" "$@"
  else
    user_print "$queue" "$sample" "$@"
  fi
}

# check_released WHAT JOB USER-ID: the job went to the printer as a Locked
# Print job of USER-ID with the PIN, and the wrapped backend was handed
# neither (they are the filter's); it ran as lp, as it would unwrapped.
check_released() {
  local what=$1 job=$2 user_id=$3
  check_eq "$what: what the wrapped backend was handed" "AUTH_INFO_REQUIRED=username,password
user=lp" "$(cat "$(auth_file locked "$job")")"
  expected_requests "Locked Print" "$user_id" "" "$PIN" ""
  check_printer_received "$what" "$(captured locked "$job")" "$EXPECTED" "$earliest" "$(minute_in "")"
}

# Held: the reason, the backend's word on it, and nothing printed.
user_job=$(lp_as "$DESKTOP_USER" locked -t 'Q3 report') || exit 1
own_job=$(lp_as "$(id -un)" locked -t budget) || exit 1
pin_job=$(lp_as "$DESKTOP_USER" locked -o com.zelvo.pm.JobType=LockedPrint \
  -o com.zelvo.pm.UserID=alice -o com.zelvo.pm.Password=4711) || exit 1
cups_wait_held "$user_job" "$own_job"
for job in "$user_job" "$own_job"; do
  check_eq "job $job: why it is held" cups-held-for-authentication \
    "$(cups_job_attribute "$job" job-state-reasons)"
  [ ! -e "$(captured locked "$job")" ] || check_fail "job $job reached the printer while held"
done
# A PIN of the job's own, or one sent with the job as the GTK dialog sends
# it: no waiting.
auth_info_job=$(ipptool -tv -f "$SAMPLE_PS" -d user_id=carol -d pin="$PIN" \
  "ipp://$CUPS_SERVER/printers/locked" "$here/ipp-print-job-auth-info.test" 2> /dev/null |
  sed -n 's/^ *job-id (integer) = //p')
[ -n "$auth_info_job" ] || cups_fail "ipptool could not print with auth-info"
cups_wait_jobs "$pin_job" "$auth_info_job"
check_eq "a job with its own PIN: state" completed "${CUPS_JOB_STATE[$pin_job]}"
check_eq "a job with its own PIN: what the backend was handed" \
  "AUTH_INFO_REQUIRED=username,password
user=lp" "$(cat "$(auth_file locked "$pin_job")")"
check_eq "a job sent with auth-info: state" completed "${CUPS_JOB_STATE[$auth_info_job]}"
check_released "a job sent with auth-info" "$auth_info_job" carol

# Each user sees only their own waiting jobs.
check_eq "joblog-pin as $DESKTOP_USER" "locked-$user_job Q3 report" "$(as_user "$USER_PIN")"
check_eq "joblog-pin as $(id -un)" "locked-$own_job budget" \
  "$(CUPS_SERVER=$CUPS_SERVER "$JOBLOG_PIN")"

# A title of controls that cupsd passes on (CSI and NEL as UTF-8, a
# right-to-left override, a line separator): each listed as "?", and where
# the locale is not UTF-8 the letters past ASCII too, whose UTF-8 bytes an
# 8-bit terminal would take for C1 controls. (cupsd 2.4 answers "Untitled"
# for a title with C0 or invalid UTF-8.)
controls_job=$(lp_as "$DESKTOP_USER" locked \
  -t $'Memo \xc2\x9b2J \xc2\x85 caf\xc3\xa9 \xe2\x80\xaeLTR \xe2\x80\xa8end') || exit 1
cups_wait_held "$controls_job"
for locale in C.UTF-8 C; do
  shown=$'Memo ?2J ? caf\xc3\xa9 ?LTR ?end'
  [ "$locale" = C ] && shown='Memo ?2J ? caf? ?LTR ?end'
  check_eq "joblog-pin as $DESKTOP_USER in $locale, a title of controls" \
    "locked-$user_job Q3 report
locked-$controls_job $shown" "$(as_user env LANG=$locale "$USER_PIN")"
done
as_user cancel "$controls_job" || check_fail "cancel $controls_job as $DESKTOP_USER refused"

# The PIN from standard input; the user ID from -u, else the login name.
give_pin --as-user "$user_job" "$PIN" -u alice
give_pin "locked-$own_job" "$PIN"
cups_wait_jobs "$user_job" "$own_job"
for case in "$user_job alice" "$own_job $(id -un)"; do
  read -r job user_id <<< "$case"
  check_eq "job $job, released: state" completed "${CUPS_JOB_STATE[$job]}"
  check_released "job $job, released" "$job" "$user_id"
  check_eq "job $job, released: owner of what the wrapped backend wrote" lp \
    "$(stat -c %U "$(captured locked "$job")" 2> /dev/null)"
done
check_eq "joblog-pin as $DESKTOP_USER once nothing waits" "" "$(as_user "$USER_PIN")"
check_eq "joblog-pin $user_job once it is done" "joblog-pin: Job $user_job does not wait for a PIN" \
  "$(printf '%s\n' "$PIN" | as_user "$USER_PIN" "$user_job" 2>&1)"

# At a terminal: the user ID offered and taken as it stands, the PIN not
# echoed; the terminal shows the prompts, the line the PIN ended and the word.
typed_job=$(lp_as "$DESKTOP_USER" locked) || exit 1
cups_wait_held "$typed_job"
shown=$(python3 "$here/at-terminal.py" "User ID [$DESKTOP_USER]: " "" "PIN for job $typed_job: " "$PIN" \
  -- "${AS_USER[@]}" "$USER_PIN" "$typed_job" | tr -d '\r')
check_eq "joblog-pin $typed_job at a terminal: what the terminal shows" "User ID [$DESKTOP_USER]: 
PIN for job $typed_job: 
Job $typed_job goes on with its PIN

(echo on)" "$shown"
cups_wait_jobs "$typed_job"
# An interrupt at the PIN's prompt (^C): the job still waits, and the
# terminal has its echo back.
interrupted_job=$(lp_as "$DESKTOP_USER" locked) || exit 1
cups_wait_held "$interrupted_job"
shown=$(python3 "$here/at-terminal.py" "User ID [$DESKTOP_USER]: " "bob" \
  "PIN for job $interrupted_job: " $'\003' -- "${AS_USER[@]}" "$USER_PIN" "$interrupted_job" |
  tr -d '\r')
check_eq "joblog-pin $interrupted_job interrupted: what the terminal shows" "User ID [$DESKTOP_USER]: bob
PIN for job $interrupted_job: 

(echo on)" "$shown"
check_eq "joblog-pin $interrupted_job interrupted: the job" pending-held "$(cups_job_state "$interrupted_job")"
check_released "job $typed_job, typed" "$typed_job" "$DESKTOP_USER"

# A queue that asks for nothing: every job prints at once, as the capture
# backend prints it without joblog.
open_job=$(lp_as "$DESKTOP_USER" open) || exit 1
reference_job=$(lp_as "$DESKTOP_USER" reference) || exit 1
cups_wait_jobs "$open_job" "$reference_job"
check_eq "a queue that asks for nothing: state" completed "${CUPS_JOB_STATE[$open_job]}"
stamp='s/time=([0-9]*)/time=(STAMP)/g'
check_eq "a queue that asks for nothing: what the printer received" \
  "$(sed "$stamp" "$(captured reference "$reference_job")")" \
  "$(sed "$stamp" "$(captured open "$open_job")")"

# The filter in front of joblog writes more than the pipe holds (4 MiB) for
# a job that waits: joblog reads it all and passes none of it on, so the
# filter ends well and the job is held with joblog's word alone (cupsd
# cancels a job of several documents whose backend ends before the last
# document has been started).
install -m 0755 "$here/filter-still-writing" "$CUPS_DIR/bin/filter/"
sed '/^\*cupsFilter2:/s/ joblogfilter"$/ filter-still-writing"/' "$PPD_MF6200" > "$CUPS_DIR/writing.ppd"
PIN_QUEUE_PPD=$CUPS_DIR/writing.ppd add_pin_queue writing "$LOCKED_URI" password
writing_job=$(lp_as "$DESKTOP_USER" writing) || exit 1
cups_wait_held "$writing_job"
for ((i = 0; i < 100; i++)); do
  grep -q "\[Job $writing_job\] PID [0-9]* (.*/filter-still-writing) exited" "$CUPS_DIR/log/error_log" && break
  sleep 0.1
done
check_eq "a filter writing 4 MiB: how it ended" "exited with no errors." \
  "$(sed -n "s/^.*\[Job $writing_job\] PID [0-9]* (.*\/filter-still-writing) //p" "$CUPS_DIR/log/error_log")"
check_eq "a filter writing 4 MiB: the job" "pending-held cups-held-for-authentication" \
  "$(cups_job_state "$writing_job") $(cups_job_attribute "$writing_job" job-state-reasons)"
[ ! -e "$(captured writing "$writing_job")" ] || check_fail "a filter writing 4 MiB: the job reached the printer"

checks_done
