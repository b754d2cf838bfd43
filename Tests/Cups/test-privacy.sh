#!/usr/bin/env bash
# The job password is private: through the scheduler's Get-Job-Attributes,
# the job's owner sees com.zelvo.pm.Password and another user does not, for a
# held job and for the same job completed, in the history. The private cupsd
# runs with the JobPrivateValues line the administrator's guide
# (docs/admin.md) gives for production servers.
source "$(dirname "$0")/cups-test.sh"

cups_start "$JOBLOG_FILTER"
cups_add_queue office "$PPD_LP4100"
owner=$(id -un)
stranger=joblog-stranger
[ "$stranger" != "$owner" ] || cups_fail "the test runs as $stranger"

# attribute_as USER JOB NAME: the attribute's value when USER asks for it
# (the request's requesting-user-name; the scheduler asks for no password).
attribute_as() {
  ipptool -tv -d "requester=$1" -d "attribute=$3" "ipp://$CUPS_SERVER/jobs/$2" \
    "$here/job-attribute-as.test" 2> /dev/null | sed -n "s/^ *$3 ([^)]*) = //p"
}

# check_views WHEN JOB STATE: both users see the job in STATE (so each request
# really reached the job); only the owner sees its password.
check_views() {
  local when=$1 job=$2 state=$3
  check_eq "$when: the job's state, to its owner" "$state" "$(attribute_as "$owner" "$job" job-state)"
  check_eq "$when: the job's state, to another user" "$state" "$(attribute_as "$stranger" "$job" job-state)"
  check_eq "$when: the password, to its owner" 4711 "$(attribute_as "$owner" "$job" com.zelvo.pm.Password)"
  check_eq "$when: the password, to another user" "" "$(attribute_as "$stranger" "$job" com.zelvo.pm.Password)"
  check_eq "$when: the job's name, to another user" "" "$(attribute_as "$stranger" "$job" job-name)"
}

job=$(cups_print office "$SAMPLE_PS" -H indefinite -t budget \
  -o 'com.zelvo.pm.JobType="Locked Print"' -o com.zelvo.pm.UserID=alice \
  -o com.zelvo.pm.Password=4711) || exit 1
check_views "held" "$job" pending-held

lp -h "$CUPS_SERVER" -i "$job" -H resume || cups_fail "cannot release job $job"
cups_wait_jobs "$job"
check_views "completed, in the history" "$job" completed
# The printer did get the password: it is private, not lost.
grep -q '4711' "$CUPS_OUT/office-$job.prn" ||
  check_fail "the printer did not receive the password"

# A client that knows only the standard attributes sends the PIN as
# job-password: the printer gets it, no one can read it back from the job.
pin_job=$(ipptool -tv -f "$SAMPLE_PS" -d pin=2468 -d encryption=none -d account=77 \
  -d accounting_user=bob "ipp://$CUPS_SERVER/printers/office" "$here/ipp-print-job.test" \
  2> /dev/null | sed -n 's/^ *job-id (integer) = //p')
[ -n "$pin_job" ] || cups_fail "ipptool could not print with a job-password"
cups_wait_jobs "$pin_job"
for user in "$owner" "$stranger"; do
  check_eq "job-password: the job's state, to $user" completed "$(attribute_as "$user" "$pin_job" job-state)"
  check_eq "job-password, to $user" "" "$(attribute_as "$user" "$pin_job" job-password)"
done
grep -q '2468' "$CUPS_OUT/office-$pin_job.prn" ||
  check_fail "the printer did not receive the Job PIN"

checks_done
