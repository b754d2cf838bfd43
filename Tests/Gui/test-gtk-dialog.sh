#!/usr/bin/env bash
# The GTK print dialog, as a user works it, on a queue of every model of a
# private cupsd: in English and in German, the user opens the dialog, finds
# the Job Log section on its tab with the model's controls, chooses Locked
# Print, types a user ID and a password, ticks the user code box, types the
# code and prints; a second user prints with the section untouched. The
# printer (the capture backend, Ghostscript playing a printer of this line)
# must receive exactly those values, where the toolkit sends what was typed.
# GTK 4.8 does not: it shows the typed text but sends every text option as
# "Not Set", so the Locked Print job stops for want of a password and
# nothing of it is printed.
#
#   test-gtk-dialog.sh GTK-PRINT-DIALOG GTK-VERSION
#
# GTK-VERSION is the version of GTK (3 or 4) the program was built with.
# Screenshots of the dialogs are kept in $JOBLOG_ARTIFACTS/screenshots (GTK
# 4's as gtk4-*.png); with JOBLOG_UPDATE_SCREENSHOT=1 the English Job Log
# section of the MF 6200 replaces the clients' guide's picture (Tests/Gui/gtk-job-log.png,
# gtk4-job-log.png).
source "$(dirname "$0")/../Cups/cups-test.sh"
source "$here/job-checks.sh"
program=${1:?the gtk-print-dialog program}
gtk_version=${2:?the GTK version it was built with}
: "${JOBLOG_ARTIFACTS:?where the screenshots go}"

# What becomes of a value typed into a text option's entry. GTK 4.8 reads
# such an option from its drop-down alone, never from the entry beside it
# (gtkprinteroptionwidget.c: only the drop-down's "notify::selected" is
# connected), so what is typed stays in the entry; 4.18 (Debian 13) reads
# the entry as GTK 3 does.
case $gtk_version in
  3.*) toolkit=gtk typed_values=kept ;;
  4.18.*) toolkit=gtk4 typed_values=kept ;;
  4.8.*) toolkit=gtk4 typed_values=dropped ;;
  *) cups_fail "whether GTK $gtk_version sends what is typed into the Job Log section is not known here (3, 4.18: yes; 4.8: no)" ;;
esac
# GTK 4's jobs and screenshots are named gtk4-en-mf6200 and so on.
prefix=
[ "$toolkit" = gtk ] || prefix=$toolkit-

require_xvfb
locale -a 2> /dev/null | grep -qix 'de_DE\.utf-\?8' ||
  cups_fail "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh generates it)"

cups_start "$JOBLOG_FILTER"
ppd_dir=$JOBLOG_SOURCE/Filter/PPD
for queue in lp4100 lp4600 mf5200 mf6200; do
  cups_add_queue "$queue" "$ppd_dir/zelvo-${queue}ps.ppd"
done

# Title, queue, document server, password digits, job type, user ID,
# password, user code ("-" for none). Long passwords where the model takes
# them; the 4-digit models get 4.
cases_en=(
  "en-lp4100 lp4100 no 4 Locked_Print alice 1234 4711"
  "en-lp4600 lp4600 no 4-8 Locked_Print alice 12345678 4711"
  "en-mf5200 mf5200 yes 4 Locked_Print alice 2468 4711"
  "en-mf6200 mf6200 yes 4-8 Locked_Print alice 24681357 4711"
  "en-normal lp4100 no 4 Normal_Print - - -"
)
cases_de=(
  "de-lp4100 lp4100 no 4 Locked_Print bernd 4321 815"
  "de-lp4600 lp4600 no 4-8 Locked_Print bernd 87654321 815"
  "de-mf5200 mf5200 yes 4 Locked_Print bernd 8642 815"
  "de-mf6200 mf6200 yes 4-8 Locked_Print bernd 97531864 815"
)

shots=$JOBLOG_ARTIFACTS/screenshots
rm -f "$shots/$prefix"{en,de}-*.png
mkdir -p "$shots"

# run_dialogs LANGUAGE LANG CASES...: one program, one dialog per case.
# GTK 4 draws with cairo there: its GL renderer, on Xvfb's software GL,
# takes seconds for each window and draws the same.
run_dialogs() {
  local language=$1 lang=$2 row args=()
  shift 2
  for row in "$@"; do
    local fields=()
    read -r -a fields <<< "$row"
    args+=(--case "$prefix${fields[0]}" "${fields[1]}" "${fields[2]}" "${fields[3]}"
      "${fields[4]//_/ }" "${fields[5]}" "${fields[6]}" "${fields[7]}")
  done
  cups_run_client "$CUPS_DIR/dialogs-$language.log" xvfb-run -a -s '-screen 0 1280x1024x24' \
    env LANG="$lang" LC_ALL="$lang" LANGUAGE="$language" NO_AT_BRIDGE=1 GSK_RENDERER=cairo \
    "$program" --language "$language" --document "$SAMPLE_PS" --screenshots "$shots" \
    --typed-values "$typed_values" "${args[@]}"
  local status=$?
  # Less the warnings about the desktop services a test machine lacks.
  grep -v -e 'Couldn.t connect to D-Bus' -e 'failed to contact colord' -e '^$' \
    "$CUPS_DIR/dialogs-$language.log"
  [ "$status" -eq 0 ] || check_fail "the $language dialogs (status $status): see the FAIL lines above"
}

earliest=$(minute_in "")
run_dialogs en C.UTF-8 "${cases_en[@]}"
run_dialogs de de_DE.UTF-8 "${cases_de[@]}"

jobs_by_title
latest=$(minute_in "")

# What GTK hands cupsd for each option of the group, and what the printer
# then receives.
check_dialog_job() {
  local title queue server digits type user password code
  read -r title queue server digits type user password code <<< "$1"
  titled_job "$title" "$prefix$title" || return
  local id=$JOB_ID wanted report
  if [ "$type" = Normal_Print ]; then
    wanted="com.zelvo.pm.JobType=Normal com.zelvo.pm.UserID=Not-Set com.zelvo.pm.Password=Not-Set
nocom.zelvo.pm.EnableUserCode..b. com.zelvo.pm.UserCode=Not-Set com.zelvo.pm.FileName=Not-Set"
    report=$(printer_requests Normal "" "" "" "")
  elif [ "$typed_values" = kept ]; then
    wanted="com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=Custom.$user
com.zelvo.pm.Password=Custom.$password com.zelvo.pm.EnableUserCode..b.
com.zelvo.pm.UserCode=Custom.$code com.zelvo.pm.FileName=Not-Set"
    report=$(printer_requests "Locked Print" "$user" "$code" "$password" "")
  else
    wanted="com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=Not-Set
com.zelvo.pm.Password=Not-Set com.zelvo.pm.EnableUserCode..b.
com.zelvo.pm.UserCode=Not-Set com.zelvo.pm.FileName=Not-Set"
    report="stopped: A Locked Print job needs a password in com.zelvo.pm.Password; print it again with one"
  fi
  # shellcheck disable=SC2086 # the options are words
  check_given "$title" "$queue" "$id" $wanted
  if [[ $report == "stopped: "* ]]; then
    check_stopped "$title" "$id" "$queue" "${report#stopped: }"
    return
  fi
  check_printed "$title" "$queue" "$id" "$report" "$earliest" "$latest"
}
check_each check_dialog_job "${cases_en[@]}" "${cases_de[@]}"

for title in en-mf6200 de-mf6200; do
  for kind in dialog job-log; do
    [ -s "$shots/$prefix$title-$kind.png" ] || check_fail "no screenshot $shots/$prefix$title-$kind.png"
  done
done
if [ -n "${JOBLOG_UPDATE_SCREENSHOT:-}" ]; then
  cp "$shots/${prefix}en-mf6200-job-log.png" "$JOBLOG_SOURCE/Tests/Gui/$toolkit-job-log.png" &&
    echo "updated $JOBLOG_SOURCE/Tests/Gui/$toolkit-job-log.png"
fi

checks_done
