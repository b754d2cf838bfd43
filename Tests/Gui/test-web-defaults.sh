#!/usr/bin/env bash
# The admin sets a queue's Job Log defaults at the CUPS web interface
# ("Set Default Options", in headless Chromium) of a private cupsd: the
# queue's PPD on the server takes them, and the next plain lp job prints
# with them. A password set there as a default never reaches a job: the PPD
# is public, so the filter never takes a password from it.
source "$(dirname "$0")/../Cups/cups-test.sh"

/usr/bin/python3 -c 'import selenium' 2> /dev/null ||
  cups_fail "/usr/bin/python3 cannot import selenium (scripts/install-deps.sh installs python3-selenium)"
for program in /usr/bin/chromium /usr/bin/chromedriver; do
  [ -x "$program" ] ||
    cups_fail "$program is missing (scripts/install-deps.sh installs chromium and chromium-driver)"
done
[ -x "$CUPS_SYSTEM_SERVERBIN/cgi-bin/admin.cgi" ] ||
  cups_fail "no web interface at $CUPS_SYSTEM_SERVERBIN/cgi-bin (scripts/install-deps.sh installs cups)"

CUPS_WEB_INTERFACE=Yes cups_start "$JOBLOG_FILTER"
cups_add_queue office "$JOBLOG_SOURCE/Filter/PPD/zelvo-lp4600ps.ppd"

password=24681357
cups_run_client "$CUPS_DIR/web.log" /usr/bin/python3 "$here/web-set-defaults.py" \
  "http://$CUPS_SERVER" office \
  com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=Custom.carol \
  com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=Custom.5150 \
  com.zelvo.pm.Password=Custom.$password
status=$?
cat "$CUPS_DIR/web.log"
[ "$status" -eq 0 ] || cups_fail "setting the defaults at the web interface failed (status $status)"

check_eq "the job types the web interface offers for the LP 4600" \
  "offered com.zelvo.pm.JobType: Normal SamplePrint LockedPrint PausedPrint SavedPrint SaveDocumentPrint" \
  "$(grep '^offered com.zelvo.pm.JobType:' "$CUPS_DIR/web.log")"

# The defaults as lp users see them (a typed value only as a custom one),
# and as the queue's PPD holds them.
check_eq "the defaults lpoptions -l shows" \
  "com.zelvo.pm.JobType/Job Type: Normal *SamplePrint LockedPrint PausedPrint SavedPrint SaveDocumentPrint
com.zelvo.pm.UserID/User ID: Not-Set *Custom.STRING
com.zelvo.pm.EnableUserCode..b./Use User Code: *True False
com.zelvo.pm.UserCode/User Code: Not-Set *Custom.STRING" \
  "$(lpoptions -h "$CUPS_SERVER" -p office -l | grep -e JobType -e UserID -e UserCode)"
check_eq "the defaults in the queue's PPD" \
  "*Defaultcom.zelvo.pm.JobType: SamplePrint
*Defaultcom.zelvo.pm.UserID: Custom.carol
*Defaultcom.zelvo.pm.EnableUserCode..b.: True
*Defaultcom.zelvo.pm.UserCode: Custom.5150" \
  "$(grep -e '^\*Defaultcom.zelvo.pm.JobType' -e '^\*Defaultcom.zelvo.pm.User' \
    -e '^\*Defaultcom.zelvo.pm.Enable' "$CUPS_DIR/ppd/office.ppd")"

# A plain job prints with the defaults; one that asks for Locked Print gets
# no password from them and so is not printed.
earliest=$(minute_in "")
plain=$(cups_print office "$SAMPLE_PS") || exit 1
locked=$(cups_print office "$SAMPLE_PS" -o com.zelvo.pm.JobType=LockedPrint) || exit 1
cups_wait_jobs "$plain" "$locked"
latest=$(minute_in "")

check_printed "plain job" office "$plain" "$(printer_requests "Sample Print" carol 5150 "" "")" \
  "$earliest" "$latest"
check_eq "Locked Print job without a password: state" processing-stopped "${CUPS_JOB_STATE[$locked]:-}"
for id in "$plain" "$locked"; do
  if grep -a -q "$password" "$(captured office "$id")" 2> /dev/null; then
    check_fail "job $id: the printer received the password set as a default"
  fi
done

checks_done
