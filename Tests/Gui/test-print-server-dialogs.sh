#!/usr/bin/env bash
# The GTK 3, GTK 4 and Qt 5 print dialogs on a desktop whose queues print
# to an office's print server (two private schedulers,
# Tests/Cups/print-server.sh), each queue made another way, as a desktop
# user works them:
#   classic     (the model's PPD) GTK shows the Job Log section;
#   driverless  (lpadmin -m everywhere) no dialog shows a Job Log section
#               nor any field for a PIN, only its own billing field (GTK's
#               Billing info, Qt's Billing information);
#   raw         GTK shows the Job Log section all the same: a raw queue's
#               printer is a remote one, whose PPD GTK fetches from the
#               server; Qt shows no Job Log group, only Billing information.
# Whatever was typed, the server's printer (capture backend, Ghostscript
# playing a printer of this line) must receive one request, ahead of the
# job's code, with the user's values: a billing code is the user code of a
# job without one, and a held job without a user ID is held under the login
# name. (GTK 4.8 sends no typed Job Log value: test-gtk-dialog.sh.)
#
#   test-print-server-dialogs.sh GTK-PRINT-DIALOG GTK4-PRINT-DIALOG QT-PRINT-DIALOG
#
# Screenshots go to $JOBLOG_ARTIFACTS/screenshots as print-server-*.png.
source "$(dirname "$0")/../Cups/cups-test.sh"
source "$here/../Cups/print-server.sh"
source "$here/ordinary-user.sh"
source "$here/job-checks.sh"
declare -A program=([gtk]=${1:?the gtk-print-dialog program}
  [gtk4]=${2:?the gtk4-print-dialog program} [qt]=${3:?the qt-print-dialog program})
: "${JOBLOG_ARTIFACTS:?where the screenshots go}"

require_xvfb
# GTK asks a remote printer's scheduler for its details at localhost.
CUPS_LOCALHOST=Yes print_server_start "$JOBLOG_FILTER"
server_queue office "$PPD_MF6200"
for setup in "classic|$PPD_MF6200" driverless\|everywhere raw\|raw; do
  desktop_queue "${setup%%|*}" "${setup#*|}" office
done
user_setup
user=$DESKTOP_USER

# Dialog | desktop queue | what the user does there (the dialog program's
# arguments: GTK's job type, user ID, password, user code and billing info,
# job type "-" for no Job Log section; Qt's Billing information and items) |
# the options the server's filter must be given (those made on the desktop
# reach it inside the job) | what the server's printer receives (job
# type|user ID|user code|password).
cases=(
  "gtk|classic|Locked Print|alice|24681357|4711|-|-|Locked Print|alice|4711|24681357"
  "gtk|driverless|-|-|-|-|5150|job-billing=5150|Normal||5150|"
  "gtk|raw|Locked Print|bob|2580|-|31337|com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=Custom.bob com.zelvo.pm.Password=Custom.2580 job-billing=31337|Locked Print|bob|31337|2580"
  "gtk4|driverless|-|-|-|-|2024|job-billing=2024|Normal||2024|"
  "gtk4|raw|Sample Print|-|-|-|4242|com.zelvo.pm.JobType=SamplePrint job-billing=4242|Sample Print|$user|4242|"
  "qt|driverless|4711|no-job-log|-|-|-|job-billing=4711|Normal||4711|"
  "qt|raw|815|no-job-log|-|-|-|job-billing=815|Normal||815|"
)

shots=$DESKTOP_HOME/screenshots
as_user mkdir "$shots"
document=$(user_copy "$SAMPLE_PS") || exit 1
for dialog in "${!program[@]}"; do
  program[$dialog]=$(user_copy "${program[$dialog]}") || exit 1
done

# The arguments of a dialog's program for its cases, each ended by a NUL.
case_args() {
  local row dialog queue a b c d e
  for row in "${cases[@]}"; do
    IFS='|' read -r dialog queue a b c d e _ <<< "$row"
    [ "$dialog" = "$1" ] || continue
    if [ "$dialog" = qt ]; then
      printf '%s\0' --queue "$queue" --case "$queue" "qt-$queue" "$a" "$b"
    else
      printf '%s\0' --case "$dialog-$queue" "$queue" yes 4-8 "$a" "$b" "$c" "$d"
      [ "$e" = - ] || printf '%s\0' --billing "$e"
    fi
  done
}

# Each dialog program as the desktop user, under its own X server; GTK 4
# draws with cairo (test-gtk-dialog.sh says why).
earliest=$(minute_in "")
for dialog in gtk gtk4 qt; do
  mapfile -d '' args < <(case_args "$dialog")
  [ "$dialog" = qt ] || args=(--language en --document "$document" "${args[@]}")
  cups_run_client "$CUPS_DIR/$dialog.log" "${AS_USER[@]}" xvfb-run -a -s '-screen 0 1280x1024x24' \
    env NO_AT_BRIDGE=1 GSK_RENDERER=cairo QT_QPA_PLATFORM=xcb \
    "${program[$dialog]}" --screenshots "$shots" "${args[@]}"
  status=$?
  # Less the complaints about the desktop services a test machine lacks.
  grep -v -e 'D-Bus' -e 'dbus' -e 'colord' -e 'XDG_RUNTIME_DIR' -e 'transient parent' -e '^$' \
    "$CUPS_DIR/$dialog.log"
  [ "$status" -eq 0 ] || check_fail "the $dialog dialogs (status $status): see the FAIL lines above"
done
mkdir -p "$JOBLOG_ARTIFACTS/screenshots"
rm -f "$JOBLOG_ARTIFACTS/screenshots"/print-server-*.png
for shot in "$shots"/*.png; do
  [ -e "$shot" ] && cp "$shot" "$JOBLOG_ARTIFACTS/screenshots/print-server-$(basename "$shot")"
done

# The desktop's jobs, by title, then the server's, which have the same.
jobs_by_title
ids=()
for row in "${cases[@]}"; do
  IFS='|' read -r dialog queue _ <<< "$row"
  title=$dialog-$queue
  titled_job "$title, on the desktop" "$title" && ids+=("$JOB_ID")
done
[ "${#ids[@]}" -gt 0 ] || { checks_done; exit 1; }
CUPS_WAIT_TIMEOUT=60 print_server_wait "${ids[@]}"
latest=$(minute_in "")
jobs_titled

check_case() {
  local dialog queue options type user_id code password
  IFS='|' read -r dialog queue _ _ _ _ _ options type user_id code password <<< "$1"
  local title=$dialog-$queue id
  titled_job "$title, on the server" "$title" || return
  id=$JOB_ID
  # A job from a driverless or raw queue carries the owner's name twice.
  check_eq "$title: the server job's owner" "$user" \
    "$(cups_job_attribute "$id" job-originating-user-name | sort -u)"
  # shellcheck disable=SC2086 # the options are words
  [ "$options" = - ] || check_given "$title" office "$id" $options
  expected_requests "$type" "$user_id" "$code" "$password" ""
  check_printed "$title" office "$id" "$EXPECTED" "$earliest" "$latest"
  check_request_first "$title" "$(captured office "$id")"
}
check_each check_case "${cases[@]}"

checks_done
