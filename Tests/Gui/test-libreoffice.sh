#!/usr/bin/env bash
# LibreOffice Writer printing headless (soffice --headless --pt QUEUE) as an
# ordinary user whose own defaults for the queue (~/.cups/lpoptions) ask for
# Sample Print and give a user ID, a user code and a file name. LibreOffice
# sends the job type, a choice of the queue's PPD, and drops the typed
# values; the printer (capture backend, Ghostscript playing a printer of
# this line) must receive a Sample Print job held under the user's login
# name.
source "$(dirname "$0")/../Cups/cups-test.sh"
source "$here/ordinary-user.sh"
source "$here/desktop-clients.sh"

cups_start "$JOBLOG_FILTER"
cups_add_queue writer "$PPD_MF6200"
user_setup
user=$DESKTOP_USER

as_user lpoptions -p writer -o com.zelvo.pm.JobType=SamplePrint -o com.zelvo.pm.UserID=alice \
  -o com.zelvo.pm.FileName=Minutes -o com.zelvo.pm.UserCode=4711 ||
  cups_fail "lpoptions cannot keep the user's defaults"

# A one-line document made by LibreOffice itself.
printf 'Minutes of the meeting\n' | as_user tee "$DESKTOP_HOME/minutes.txt" > /dev/null
soffice_as_user "$CUPS_DIR/convert.log" --convert-to odt --outdir "$DESKTOP_HOME" "$DESKTOP_HOME/minutes.txt"
status=$?
[ "$status" -eq 0 ] && [ -s "$DESKTOP_HOME/minutes.odt" ] ||
  cups_fail "LibreOffice cannot make minutes.odt (status $status): $(cat "$CUPS_DIR/convert.log")"

earliest=$(minute_in "")
soffice_as_user "$CUPS_DIR/print.log" --pt writer "$DESKTOP_HOME/minutes.odt"
status=$?
[ "$status" -eq 0 ] || cups_fail "soffice --pt writer fails (status $status): $(cat "$CUPS_DIR/print.log")"

# soffice returns once cupsd has the job.
mapfile -t ids < <(cups_job_states | cut -f1)
[ "${#ids[@]}" -eq 1 ] || cups_fail "LibreOffice sent ${#ids[@]} jobs, not one"
id=${ids[0]}
cups_wait_jobs "$id"
latest=$(minute_in "")
options=$(cat "$CUPS_OUT/writer-$id.options" 2> /dev/null)
echo "LibreOffice sent: $options"

check_eq "the job's user" "$user" "$(cups_job_attribute "$id" job-originating-user-name)"
# The user's Sample Print, without the typed values.
check_given "LibreOffice" writer "$id" com.zelvo.pm.JobType=SamplePrint
check_printed "LibreOffice" writer "$id" "$(printer_requests "Sample Print" "$user" "" "" "")" \
  "$earliest" "$latest"

checks_done
