#!/usr/bin/env bash
# A client that sends only a Job PIN (ipptool, as an IPP Everywhere client
# sends it): the job is a Locked Print job held under the name of the user
# who printed it (the job's job-originating-user-name, which cupsd hands the
# filter as its requesting user); a user ID from the queue's defaults still
# wins. A queue whose default job type takes no password (Sample Print, set
# as a -default that cupsd adds to every job) still locks a PIN job.
source "$(dirname "$0")/cups-test.sh"

fixtures=$JOBLOG_SOURCE/Filter/Tests/Fixtures
cups_start "$JOBLOG_FILTER"
cups_add_queue office "$PPD_MF6200"
cups_add_queue defaults "$fixtures/joblog-mf6200.ppd"
lpadmin -h "$CUPS_SERVER" -p defaults -o com.zelvo.pm.UserID=Custom.queueusr 2>&1 |
  grep -v 'Printer drivers are deprecated' >&2
cups_add_queue sample "$PPD_MF6200" -o printer-error-policy=abort-job \
  -o com.zelvo.pm.JobType-default=SamplePrint

# pin_print QUEUE USER PIN: echoes the new job's ID.
pin_print() {
  local answer
  answer=$(ipptool -tv -f "$SAMPLE_PS" -d user="$2" -d pin="$3" "ipp://$CUPS_SERVER/printers/$1" \
    "$here/ipp-print-job-pin-only.test" 2>&1) || cups_fail "ipptool refused the Print-Job:"$'\n'"$answer"
  sed -n 's/^ *job-id (integer) = //p' <<< "$answer"
}

earliest=$(minute_in "")
own_name=$(pin_print office zoe 8642) || exit 1
queue_name=$(pin_print defaults zoe 8642) || exit 1
over_sample=$(pin_print sample zoe 8642) || exit 1
cups_wait_jobs "$own_name" "$queue_name" "$over_sample"
latest=$(minute_in "")

owner=$(cups_job_attribute "$own_name" job-originating-user-name)
[ -n "$owner" ] || check_fail "the job has no job-originating-user-name"
for case in "own_name office $owner" "queue_name defaults queueusr" "over_sample sample $owner"; do
  read -r name queue user <<< "$case"
  expected_requests "Locked Print" "$user" "" 8642 ""
  check_printed "$name" "$queue" "${!name}" "$EXPECTED" "$earliest" "$latest"
done

checks_done
