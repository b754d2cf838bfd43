#!/usr/bin/env bash
# What the scheduler keeps of a PIN given with joblog-pin, and who can read
# it, on a queue printing to joblog:capture-auth:DIR that asks for a user
# name and password:
# - while the job waits, there is no PIN to keep;
# - once it is given, and until the job is done, the spool keeps it in the
#   job's auth file (a00000ID, root's alone, mode 0400), Base64-encoded; a
#   job stopped by its filter keeps it there until it is canceled;
# - once the job is done (completed or canceled), no file of the spool holds
#   it, nor the scheduler's log, which writes AUTH_P**** in its place;
# - Get-Job-Attributes, as the job's owner or as another user, never shows
#   it (there is no auth-info among a job's attributes).
source "$(dirname "$0")/cups-test.sh"
source "$here/locked-queue.sh"
locked_queue_start
spool=$CUPS_DIR/spool
owner=$(id -un)
stranger=joblog-stranger
PIN=73519024
PIN_BASE64=$(printf '%s' "$PIN" | base64)

# The spool's files that hold the PIN, as it is or as cupsd encodes it.
files_with_pin() {
  grep -rlF -e "$PIN" -e "$PIN_BASE64" "$spool" | sed "s|^$spool/||" | sort
}

# Every attribute of the job as USER sees it.
attributes_as() {
  ipptool -tv -d "requester=$1" -d attribute=all "ipp://$CUPS_SERVER/jobs/$2" \
    "$here/job-attribute-as.test" 2> /dev/null
}

check_attributes() {
  local when=$1 job=$2 user seen
  for user in "$owner" "$stranger"; do
    seen=$(attributes_as "$user" "$job")
    grep -q 'job-state (enum)' <<< "$seen" || check_fail "$when: $user got no attributes of job $job"
    ! grep -qF -e "$PIN" -e "$PIN_BASE64" -e auth-info <<< "$seen" ||
      check_fail "$when: $user sees the PIN or auth-info of job $job:"$'\n'"$(grep -F -e "$PIN" -e auth-info <<< "$seen")"
  done
}

job=$(cups_print locked "$SAMPLE_PS") || exit 1
cups_wait_held "$job"
check_eq "held: the job's auth file" "" "$(cd "$spool" && ls -d a0* 2> /dev/null)"

give_pin "$job" "$PIN"
cups_wait_jobs "$job"
check_eq "completed: state" completed "${CUPS_JOB_STATE[$job]}"
check_eq "completed: the spool's files that hold the PIN" "" "$(files_with_pin)"
check_eq "completed: the job's auth file" "" "$(cd "$spool" && ls -d a0* 2> /dev/null)"
check_attributes "completed" "$job"

# A job that its filter stops (a user code switched on without one) after
# its PIN was given: the PIN stays in its auth file, root's alone, until the
# job is canceled.
stopped=$(cups_print locked "$SAMPLE_PS" -o com.zelvo.pm.EnableUserCode..b.=True) || exit 1
cups_wait_held "$stopped"
give_pin "$stopped" "$PIN"
cups_wait_jobs "$stopped"
check_eq "stopped by its filter: state" processing-stopped "${CUPS_JOB_STATE[$stopped]}"
auth=$(printf 'a%05d' "$stopped")
check_eq "stopped by its filter: the spool's files that hold the PIN" "$auth" "$(files_with_pin)"
check_eq "stopped by its filter: the auth file's owner and mode" "root 400" \
  "$(stat -c '%U %a' "$spool/$auth" 2> /dev/null)"
check_attributes "stopped by its filter" "$stopped"
cancel -h "$CUPS_SERVER" "$stopped" || cups_fail "cannot cancel job $stopped"
cups_wait_jobs "$stopped"
check_eq "canceled: the spool's files that hold the PIN" "" "$(files_with_pin)"
check_attributes "canceled" "$stopped"

# The log at debug level lists the environment of every filter, masked.
check_eq "the scheduler's log: lines with the PIN" "" "$(grep -F -e "$PIN" -e "$PIN_BASE64" "$CUPS_DIR/log/error_log")"
grep -q "\[Job $job\] envp\[[0-9]*\]=\"AUTH_P\*\*\*\*\"" "$CUPS_DIR/log/error_log" ||
  check_fail "the scheduler's log does not show job $job's AUTH_PASSWORD as AUTH_P****"

checks_done
