#!/usr/bin/env bash
# The options each desktop client was seen sending, one row each, run
# through the filter directly (as cupsd would start it, the queue's PPD in
# $PPD) and through a private cupsd (lp -U USER -t TITLE -o ...), with what
# the printer must receive: Qt's bare Custom keyword and Custom. for "no
# value", LibreOffice's Custom.VALUE, the Billing information field's
# job-billing (digits, empty, a project name), per-user defaults passed on as
# typed; a held job without a user ID held under the job's user, one without
# a file name named after its title. No row ever gets "Custom" to the printer.
source "$(dirname "$0")/cups-test.sh"

cups_start "$JOBLOG_FILTER"
# office: the MF 6200 as shipped; custom: its user ID's default is the bare
# custom keyword, as a queue whose admin picked the item without a value.
cups_add_queue office "$PPD_MF6200"
sed 's/^\*Defaultcom\.zelvo\.pm\.UserID: .*/*Defaultcom.zelvo.pm.UserID: Custom/' "$PPD_MF6200" \
  > "$CUPS_DIR/custom-default.ppd"
grep -q '^\*Defaultcom.zelvo.pm.UserID: Custom$' "$CUPS_DIR/custom-default.ppd" ||
  cups_fail "no user ID default to replace in $PPD_MF6200"
cups_add_queue custom "$CUPS_DIR/custom-default.ppd"

user=carol

# Name | queue | title | options as the client sent them (the filter's
# options argument; one lp -o each) | what the printer receives
# (expected_requests), or the filter's error line. JOBID stands for the
# job's ID.
rows=(
  "Qt: Sample Print, the User ID item|office|Report|com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=Custom job-billing=|$(printer_requests "Sample Print" $user "" "" "")"
  "Qt: Sample Print, User ID Custom.|office|Report|com.zelvo.pm.JobType=SamplePrint com.zelvo.pm.UserID=Custom. job-billing=|$(printer_requests "Sample Print" $user "" "" "")"
  "Qt: Normal, the user's defaults mangled|office|Report|com.zelvo.pm.UserID=Custom com.zelvo.pm.Password=Custom job-billing=|$(printer_requests Normal "" "" "" "")"
  "Qt: Locked Print, the Password item|office|Report|com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=Custom com.zelvo.pm.Password=Custom job-billing=|ERROR: A Locked Print job needs a password in com.zelvo.pm.Password; print it again with one"
  "Qt: Paused Print of Q3 report.odt|office|Q3 report.odt|com.zelvo.pm.JobType=PausedPrint com.zelvo.pm.FileName=Custom job-billing=|$(printer_requests "Paused Print" $user "" "" Q3reportodt)"
  "Document Server, a title of 16 and more|office|Quarterly report for the board.pdf|com.zelvo.pm.JobType=DocumentServer com.zelvo.pm.Password=Custom.1234|$(printer_requests "Document Server" $user "" 1234 Quarterlyreportf)"
  "Saved Print, a title of one digit among others|office|§ – (2)|com.zelvo.pm.JobType=SavedPrint com.zelvo.pm.Password=Custom.1234|$(printer_requests "Saved Print" $user "" 1234 2)"
  "Saved Print, a title of nothing to keep|office|§ – ()|com.zelvo.pm.JobType=SavedPrint com.zelvo.pm.Password=Custom.1234 com.zelvo.pm.FileName=Custom.|$(printer_requests "Saved Print" $user "" 1234 JobJOBID)"
  "Qt: Billing information 4711|office|Report|job-billing=4711|$(printer_requests Normal "" 4711 "" "")"
  "Qt: Billing information 12345678|office|Report|job-billing=12345678 com.zelvo.pm.JobType=SamplePrint|$(printer_requests "Sample Print" $user 12345678 "" "")"
  "Qt: Billing information of 9 digits|office|Report|job-billing=123456789|$(printer_requests Normal "" "" "" "")"
  "Billing information ProjectX, a project name|office|Report|job-billing=ProjectX|$(printer_requests Normal "" "" "" "")"
  "billing beside the job's own user code|office|Report|job-billing=4711 com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=Custom.815|$(printer_requests Normal "" 815 "" "")"
  "billing beside job-account-id|office|Report|job-billing=4711 job-account-id=42|$(printer_requests Normal "" 42 "" "")"
  "GTK: Billing info 4711, the Job Log section untouched|office|Report|com.zelvo.pm.JobType=Normal com.zelvo.pm.UserID=Not-Set com.zelvo.pm.Password=Not-Set nocom.zelvo.pm.EnableUserCode..b. com.zelvo.pm.UserCode=Not-Set com.zelvo.pm.FileName=Not-Set job-billing=4711|$(printer_requests Normal "" 4711 "" "")"
  "LibreOffice: Locked Print typed|office|Report|com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=Custom.alice com.zelvo.pm.Password=Custom.1234 com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=Custom.4711|$(printer_requests "Locked Print" alice 4711 1234 "")"
  "LibreOffice: Sample Print, the typed values dropped|office|Report|com.zelvo.pm.JobType=SamplePrint|$(printer_requests "Sample Print" $user "" "" "")"
  "per-user defaults passed on as typed|office|Report|com.zelvo.pm.UserID=alice com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=4711|$(printer_requests Normal alice 4711 "" "")"
  "a queue whose user ID default is Custom|custom|Report|com.zelvo.pm.JobType=SamplePrint|$(printer_requests "Sample Print" $user "" "" "")"
  "Normal stays without a user ID|office|Report|com.zelvo.pm.JobType=Normal|$(printer_requests Normal "" "" "" "")"
)

fields() { IFS='|' read -r name queue title options expected <<< "${1%%$'\n'*}"; expected=${1#*"$options|"}; }

# Through cupsd: every row's job first, then the checks.
declare -A job_of
earliest=$(minute_in "")
for row in "${rows[@]}"; do
  fields "$row"
  args=()
  for option in $options; do args+=(-o "$option"); done
  job_of[$name]=$(cups_print "$queue" "$SAMPLE_PS" -U "$user" -t "$title" "${args[@]}") || exit 1
done
cups_wait_jobs "${job_of[@]}"
latest=$(minute_in "")

work=$CUPS_DIR/direct
mkdir -p "$work"

# check_row ROW: the row's checks, run directly and through cupsd.
check_row() {
  local name queue title options expected
  fields "$1"
  local ppd=$PPD_MF6200 id=${job_of[$name]}
  [ "$queue" = custom ] && ppd=$CUPS_DIR/custom-default.ppd

  # Directly, as job 42.
  local out=$work/$BASHPID.ps err=$work/$BASHPID.err status first
  env PPD="$ppd" "$JOBLOG_FILTER" 42 "$user" "$title" 1 "$options" "$SAMPLE_PS" > "$out" 2> "$err"
  status=$?
  first=$(head -n 1 "$err")
  if [[ $expected == "ERROR: "* ]]; then
    check_eq "$name, directly: exit status and error line" "1 $expected" "$status $first"
    check_no_document "$name, directly" "$out"
  elif check_eq "$name, directly: exit status and standard error" "0 " "$status $first"; then
    check_printer_received "$name, directly" "$out" "${expected//JOBID/42}" "$earliest" "$(minute_in "")"
    grep -a -q Custom "$out" && check_fail "$name, directly: \"Custom\" reaches the printer"
  fi

  # Through cupsd, as the job lp sent.
  out=$(captured "$queue" "$id")
  if [[ $expected == "ERROR: "* ]]; then
    check_stopped "$name, through cupsd" "$id" "$queue" "${expected#ERROR: }"
  elif check_eq "$name, through cupsd: job state" completed "${CUPS_JOB_STATE[$id]:-}"; then
    check_printer_received "$name, through cupsd" "$out" "${expected//JOBID/$id}" "$earliest" "$latest"
    grep -a -q Custom "$out" && check_fail "$name, through cupsd: \"Custom\" reaches the printer"
  fi
  return 0
}
check_each check_row "${rows[@]}"

checks_done
