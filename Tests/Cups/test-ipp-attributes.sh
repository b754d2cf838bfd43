#!/usr/bin/env bash
# Clients that know only the standard IPP job attributes: the queue offers a
# 4-digit Job PIN, an accounting user ID and an account ID, a Print-Job
# carrying them (sent with ipptool, as such a client sends it) reaches the
# printer as a locked job under that user and account, our own options win
# where a job carries both, and a PIN that arrives hashed stops the job.
source "$(dirname "$0")/cups-test.sh"

cups_start "$JOBLOG_FILTER"
cups_add_queue office "$PPD_MF6200"

check_eq "job-password-supported" 4 "$(cups_printer_attribute office job-password-supported)"
check_eq "job-account-id-supported" true "$(cups_printer_attribute office job-account-id-supported)"
check_eq "job-accounting-user-id-supported" true \
  "$(cups_printer_attribute office job-accounting-user-id-supported)"

# ipp_print TEST-FILE ipptool -d settings...: echoes the new job's ID.
ipp_print() {
  local request=$1 answer
  shift
  answer=$(ipptool -tv -f "$SAMPLE_PS" "$@" "ipp://$CUPS_SERVER/printers/office" \
    "$here/$request" 2>&1) || cups_fail "ipptool refused the Print-Job:"$'\n'"$answer"
  sed -n 's/^ *job-id (integer) = //p' <<< "$answer"
}

earliest=$(minute_in "")
standard=$(ipp_print ipp-print-job.test -d pin=2580 -d encryption=none -d account=0042 \
  -d accounting_user=alice) || exit 1
both=$(ipp_print ipp-print-job-with-ours.test -d pin=2580 -d encryption=none -d account=0042 \
  -d accounting_user=alice -d user_id=bob -d password=9137 -d user_code=7777) || exit 1
hashed=$(ipp_print ipp-print-job.test -d pin=03ac674216f3e15c761ee1a5e255f067953623c8 \
  -d encryption=sha2-256 -d account=0042 -d accounting_user=carol) || exit 1
cups_wait_jobs "$standard" "$both" "$hashed"
latest=$(minute_in "")

# Each job's filter was given the attribute, and the printer received the
# values.
check_given "standard attributes only" office "$standard" job-password=2580
check_printed "standard attributes only" office "$standard" \
  "$(printer_requests "Locked Print" alice 0042 2580 "")" "$earliest" "$latest"
check_given "standard attributes and our options" office "$both" job-accounting-user-id=alice
check_printed "standard attributes and our options" office "$both" \
  "$(printer_requests "Locked Print" bob 7777 9137 "")" "$earliest" "$latest"

check_stopped "a hashed PIN" "$hashed" office \
  "The job-password arrived encrypted; the printer needs the PIN as it was typed"

checks_done
