#!/usr/bin/env bash
# What desktop dialogs send and what an admin sets on the queue, through a
# private cupsd: PPD choices (a job type keyword, Custom.VALUE, Not-Set) reach
# the printer as values; defaults set with lpadmin -o (which rewrites the
# PPD's *Default lines, as the web interface's "Set Default Options" does)
# fill what an lp job leaves out; a password set as a queue default is never
# used; and a password the model cannot take stops the job with its line.
source "$(dirname "$0")/cups-test.sh"

fixtures=$JOBLOG_SOURCE/Filter/Tests/Fixtures
cups_start "$JOBLOG_FILTER"
cups_add_queue dialog "$fixtures/joblog-lp4100.ppd"
cups_add_queue office "$fixtures/joblog-mf6200.ppd"
lpadmin -h "$CUPS_SERVER" -p office -o com.zelvo.pm.JobType=SamplePrint \
  -o com.zelvo.pm.UserID=Custom.queueusr -o com.zelvo.pm.EnableUserCode..b.=True \
  -o com.zelvo.pm.UserCode=Custom.777 -o com.zelvo.pm.Password=Custom.5555 2>&1 |
  grep -v 'Printer drivers are deprecated' >&2
cups_add_queue locked "$fixtures/joblog-mf6200.ppd"
lpadmin -h "$CUPS_SERVER" -p locked -o com.zelvo.pm.JobType=LockedPrint \
  -o com.zelvo.pm.UserID=Custom.queueusr -o com.zelvo.pm.Password=Custom.5555 2>&1 |
  grep -v 'Printer drivers are deprecated' >&2

earliest=$(minute_in "")
dialog=$(cups_print dialog "$SAMPLE_PS" -o com.zelvo.pm.JobType=LockedPrint \
  -o com.zelvo.pm.UserID=Custom.alice -o com.zelvo.pm.Password=Custom.1234 \
  -o com.zelvo.pm.EnableUserCode..b.=False -o com.zelvo.pm.UserCode=Not-Set \
  -o com.zelvo.pm.FileName=Not-Set) || exit 1
defaults=$(cups_print office "$SAMPLE_PS") || exit 1
own=$(cups_print office "$SAMPLE_PS" -o com.zelvo.pm.UserID=bob -o nocom.zelvo.pm.EnableUserCode..b.) ||
  exit 1
long_password=$(cups_print office "$SAMPLE_PS" -o com.zelvo.pm.JobType=DocumentServer \
  -o com.zelvo.pm.Password=Custom.40044004 -o com.zelvo.pm.FileName=Custom.minutes) || exit 1
queue_password=$(cups_print locked "$SAMPLE_PS") || exit 1
bad_password=$(cups_print dialog "$SAMPLE_PS" -o com.zelvo.pm.JobType=LockedPrint \
  -o com.zelvo.pm.UserID=Custom.alice -o com.zelvo.pm.Password=Custom.123456) || exit 1
cups_wait_jobs "$dialog" "$defaults" "$own" "$long_password" "$queue_password" "$bad_password"
latest=$(minute_in "")

# printed NAME QUEUE ID JOB-TYPE USER-ID USER-CODE PASSWORD FILE: the job
# completed and the printer received these values (expected_requests).
printed() {
  local name=$1 queue=$2 id=$3
  shift 3
  expected_requests "$@"
  check_printed "$name" "$queue" "$id" "$EXPECTED" "$earliest" "$latest"
}

# stopped NAME QUEUE ID LINE: the job stopped, the filter wrote this error
# line for it (cupsd logs it; the job's state message may read "Filter
# failed" by the time a busy scheduler is asked), and the printer received
# no request and no page.
stopped() {
  local name=$1 queue=$2 id=$3 line=$4 out
  check_eq "$name: job state" processing-stopped "${CUPS_JOB_STATE[$id]:-}"
  grep -qF "[Job $id] $line" "$CUPS_DIR/log/error_log" ||
    check_fail "$name: the scheduler's log has no line '$line' for job $id"
  out=$(captured "$queue" "$id")
  check_no_document "$name" "$out"
  if [ -f "$out" ] && grep -a -q -e 5555 -e 123456 "$out"; then
    check_fail "$name: the printer received a password"
  fi
}

printed "a dialog's PPD choices" dialog "$dialog" "Locked Print" alice "" 1234 ""
printed "the queue's defaults" office "$defaults" "Sample Print" queueusr 777 "" ""
printed "the job's own values over the queue's" office "$own" "Sample Print" bob "" "" ""
printed "8 digits on a model that takes 4 to 8" office "$long_password" \
  "Document Server" queueusr 777 40044004 minutes
stopped "a password only the queue has" locked "$queue_password" \
  "A Locked Print job needs a password in com.zelvo.pm.Password; print it again with one"
stopped "a password too long for the model" dialog "$bad_password" \
  "com.zelvo.pm.Password must be 4 digits for a Locked Print job on this printer; print it again"

checks_done
