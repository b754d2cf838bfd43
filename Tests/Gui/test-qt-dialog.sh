#!/usr/bin/env bash
# Qt's print dialog (Qt 5's or Qt 6's), as a desktop user works it, on an
# MF 6200 queue of a private cupsd. Qt shows the Job Log group on the
# Advanced tab of Properties with a combo box per option; a typed value has
# no entry there, only a second item named after the option, which sends
# the bare keyword Custom. The user picks a job type and those items, or types a code into
# Billing information on the Job Options tab, and prints. The printer
# (capture backend, Ghostscript playing a printer of this line) must
# receive a held job under the user's login name, the billing code as the
# user code, the document's title as the file name, and never "Custom";
# a Locked Print job without a typed password stops with the password
# error and nothing of the document. Qt 6.4 (Debian 12) shows and sends all
# of this just as Qt 5.15 does, item for item, option for option.
#
#   test-qt-dialog.sh QT-PRINT-DIALOG QT-VERSION
#
# QT-VERSION is the version of Qt (5 or 6) the program was built with.
# Screenshots of the dialogs are kept in $JOBLOG_ARTIFACTS/screenshots
# (qt-*.png, Qt 6's qt6-*.png); with JOBLOG_UPDATE_SCREENSHOT=1 Qt 5's
# Advanced tab of the Sample Print case replaces the clients' guide's picture
# (Tests/Gui/qt-job-log.png). Qt 6's never does: it shows the same.
source "$(dirname "$0")/../Cups/cups-test.sh"
source "$here/ordinary-user.sh"
source "$here/job-checks.sh"
program=${1:?the qt-print-dialog program}
qt_version=${2:?the Qt version it was built with}
: "${JOBLOG_ARTIFACTS:?where the screenshots go}"

# The program names its screenshots after its Qt: qt-*.png, qt6-*.png.
case $qt_version in
  5.*) prefix=qt ;;
  6.*) prefix=qt6 ;;
  *) cups_fail "no Qt $qt_version here: Qt 5 or Qt 6" ;;
esac

require_xvfb

cups_start "$JOBLOG_FILTER"
cups_add_queue mf6200 "$PPD_MF6200"
user_setup
user=$DESKTOP_USER

# Name | document title | Billing information typed ("-" none) | items
# picked in the Job Log group ("Label=Item;...") | what the printer receives
# (expected_requests), or the state message of a job that stopped.
password_item="Password (4-8 digits)"
cases=(
  "sample|Sample report|-|Job Type=Sample Print;User ID=User ID|$(printer_requests "Sample Print" "$user" "" "" "")"
  "billing|Billing report|4711|-|$(printer_requests Normal "" 4711 "" "")"
  "locked|Locked report|-|Job Type=Locked Print;User ID=User ID;$password_item=$password_item|stopped: A Locked Print job needs a password in com.zelvo.pm.Password; print it again with one"
  "paused|Q3 report.odt|-|Job Type=Paused Print|$(printer_requests "Paused Print" "$user" "" "" Q3reportodt)"
)

user_screenshots "$prefix-*.png"
program=$(user_copy "$program") || exit 1

args=()
for row in "${cases[@]}"; do
  IFS='|' read -r name title billing choices _ <<< "$row"
  args+=(--case "$name" "$title" "$billing" "$choices")
done
earliest=$(minute_in "")
cups_run_client "$CUPS_DIR/dialogs.log" "${AS_USER[@]}" xvfb-run -a -s '-screen 0 1280x1024x24' \
  env QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 "$program" --queue mf6200 --screenshots "$USER_SHOTS" "${args[@]}"
status=$?
keep_user_screenshots
# Less the complaints about the desktop services a test machine lacks.
grep -v -e 'XDG_RUNTIME_DIR' -e 'D-Bus' -e '^$' "$CUPS_DIR/dialogs.log"
[ "$status" -eq 0 ] || check_fail "the Qt $qt_version dialogs (status $status): see the FAIL lines above"

jobs_by_title
latest=$(minute_in "")
for title in "${!JOB_OF[@]}"; do
  id=${JOB_OF[$title]}
  echo "job $id ($title) by $(cups_job_attribute "$id" job-originating-user-name): Qt sent $(cat "$CUPS_OUT/mf6200-$id.options" 2> /dev/null)"
done

check_case() {
  local name title billing choices expected=$1 field
  IFS='|' read -r name title billing choices _ <<< "$1"
  for field in 1 2 3 4; do expected=${expected#*|}; done
  titled_job "$name" "$title" || return
  local id=$JOB_ID
  check_eq "$name: the job's user" "$user" "$(cups_job_attribute "$id" job-originating-user-name)"
  if [[ $expected == "stopped: "* ]]; then
    check_stopped "$name" "$id" mf6200 "${expected#stopped: }"
    return
  fi
  local out
  out=$(captured mf6200 "$id")
  check_eq "$name: job state" completed "${CUPS_JOB_STATE[$id]:-}" || return
  check_printer_received "$name" "$out" "$expected" "$earliest" "$latest"
  if grep -a -n Custom "$out" > /dev/null; then
    check_fail "$name: \"Custom\" reached the printer: $(grep -a -n Custom "$out" | head -n 3)"
  fi
}
check_each check_case "${cases[@]}"

# What this test is about: Qt sent its bare Custom keywords, and the billing
# field as job-billing.
for sent in "Sample report:com.zelvo.pm.UserID=Custom" "Sample report:com.zelvo.pm.JobType=SamplePrint" \
  "Billing report:job-billing=4711" "Q3 report.odt:com.zelvo.pm.JobType=PausedPrint"; do
  titled_job "${sent%%:*}" "${sent%%:*}" && check_given "${sent%%:*}" mf6200 "$JOB_ID" "${sent#*:}"
done

for name in sample billing locked paused; do
  [ -s "$SHOTS/$prefix-$name-advanced.png" ] ||
    check_fail "no screenshot $SHOTS/$prefix-$name-advanced.png"
done
[ -s "$SHOTS/$prefix-billing-job-options.png" ] ||
  check_fail "no screenshot $SHOTS/$prefix-billing-job-options.png"
if [ -n "${JOBLOG_UPDATE_SCREENSHOT:-}" ] && [ "$prefix" = qt ]; then
  cp "$SHOTS/qt-sample-advanced.png" "$JOBLOG_SOURCE/Tests/Gui/qt-job-log.png" &&
    echo "updated $JOBLOG_SOURCE/Tests/Gui/qt-job-log.png"
fi

checks_done
