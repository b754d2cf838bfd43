#!/usr/bin/env bash
# Every route a job can take to a queue that asks for the PIN (joblog in
# front of the capture backend, auth-info-required=username,password, the
# MF 6200 PPD), printed by an ordinary user: the printer (Ghostscript
# playing a printer of this line) receives each job locked by its PIN, or
# nothing. The routes: raw jobs (no filter of cupsd's runs for them), one
# whose type CUPS cannot tell, a Job Log password with a type that takes
# none, a job that carries a copied Job Log request (locked by the PIN
# given later, it stands), one that holds a PJL end of job with a page after
# it, job-password's dialog forms, jobs of two documents (two PostScript
# ones with lp; PostScript then a raw one from an IPP client: each document
# arrives locked, and one that cannot be is not sent), a raw job's copies,
# and joblog-pin given closed descriptors and a NUL before the real PIN;
# some jobs get their PIN only after a restart of the scheduler. The
# wrapped backend is never handed the PIN.
source "$(dirname "$0")/cups-test.sh"
source "$here/../Gui/ordinary-user.sh"
source "$here/locked-queue.sh"
locked_queue_start
user_setup
USER_PIN=$(user_copy "$JOBLOG_PIN") || exit 1
DOCUMENTS_TEST=$(user_copy "$here/ipp-create-job-documents.test") || exit 1
PIN=73519024
user=$DESKTOP_USER

# The documents, in the user's home.
home_file() {
  as_user tee "$DESKTOP_HOME/$1" > /dev/null
}
home_file report.ps < "$SAMPLE_PS"
printf 'Minutes of the meeting\n' | home_file minutes.txt
# PostScript behind 5000 control bytes: CUPS cannot tell its type
# (application/octet-stream), runs no filter for it, and a printer may
# still find the PostScript in it.
{ head -c 5000 /dev/zero | tr '\0' '\1'; cat "$SAMPLE_PS"; } | home_file hidden.bin
# The sample with a Job Log request of this filter's copied in ahead of its
# prolog, stamped now: carol's user information alone, or with her lock by
# the password given.
earliest=$(minute_in "")
copied_request() {
  local stamp
  stamp=$(minute_in "")
  sed '/^%%BeginProlog/,$d' "$SAMPLE_PS"
  printf 'mark\n  (carol) (9999) (%s) {setuserinfo} stopped\ncleartomark\n' "$stamp"
  [ "$1" = unlocked ] ||
    printf 'mark\n  (carol) (%s) (%s) {secureprint} stopped\ncleartomark\n' "$stamp" "$2"
  sed -n '/^%%BeginProlog/,$p' "$SAMPLE_PS"
}
copied_request unlocked | home_file copied.ps
copied_request locked 9999 | home_file copied-lock.ps
copied_request locked "$PIN" | home_file copied-pin.ps
# The sample's prolog, then a PJL end of job (UEL) and a page: a PJL printer
# would print that page as a job of its own, outside the lock. No printer
# may receive the UEL, nor anything after it.
uel=$'\e%-12345X'
after_uel="(Printed outside the lock)"
{
  sed '/^%%EndProlog/q' "$SAMPLE_PS"
  printf '%s@PJL JOB\n%%%%Page: 1 1\n%s 72 720 title\nshowpage\n%%%%EOF\n' "$uel" "$after_uel"
} | home_file uel.ps

# What the printer reports of a Locked Print job of USER with PASSWORD (and
# USER-CODE), its lines joined by ";" for the table.
locked() {
  local report
  report=$(printer_requests "Locked Print" "$1" "${3:-}" "$2" "")
  echo "${report//$'\n'/;}"
}
not_holdable="A Locked Print job must be PostScript with a first line beginning %! to be held; nothing was printed"
unlocked="The job must be locked, but it carries a Job Log request without a lock; nothing was printed"
pjl_end="The job holds a PJL end of job (UEL) with more after it; nothing from there on was sent to the printer"

# Name | how it is printed: lp's options, or "auth-info" (Print-Job with the
# PIN, as GTK's prompt sends it) and the document format, or "documents"
# (Create-Job and a Send-Document for each, as a standard IPP client sends
# a job of two documents) and the second's format | document, or
# documents joined by "+" | how
# its PIN comes: "-" with the job (it is not held); "pin" joblog-pin gives
# it; "closed" and "nul" joblog-pin is first run with standard input closed
# or given a PIN with a NUL byte, and refuses ("closed" then gives the PIN
# with standard error closed); "restart" joblog-pin gives
# it once the scheduler restarted | what the printer reports (a ";"
# between lines), or "nothing" | the job's end | its message
cases=(
  "raw, its PIN given later|-o raw|report.ps|pin|$(locked alice "$PIN")|completed|"
  "raw, its PIN given at printing|auth-info application/vnd.cups-raw|report.ps|-|$(locked alice "$PIN")|completed|"
  "raw, a password of its own|-o raw -o com.zelvo.pm.Password=4711|report.ps|-|$(locked "$user" 4711)|completed|"
  "raw, a password the printer cannot take|-o raw -o com.zelvo.pm.Password=1|report.ps|-|nothing|canceled|com.zelvo.pm.Password must be 4 to 8 digits for a Locked Print job on this printer; print it again"
  "raw, a Job PIN of letters|-o raw -o job-password=abc|report.ps|-|nothing|canceled|job-password must be 4 to 8 digits for a Locked Print job on this printer; print it again"
  "raw, not PostScript|-o raw|minutes.txt|pin|nothing|canceled|$not_holdable"
  "a type CUPS cannot tell|-o com.zelvo.pm.UserID=bob|hidden.bin|pin|nothing|canceled|$not_holdable"
  "a password with Normal|-o com.zelvo.pm.JobType=Normal -o com.zelvo.pm.Password=4711|report.ps|-|$(locked "$user" 4711)|completed|"
  "a password with Sample Print|-o com.zelvo.pm.JobType=SamplePrint -o com.zelvo.pm.Password=4711|report.ps|-|$(locked "$user" 4711)|completed|"
  "a password with Paused Print|-o com.zelvo.pm.JobType=PausedPrint -o com.zelvo.pm.Password=Custom.4711|report.ps|-|$(locked "$user" 4711)|completed|"
  "a copied request, Locked Print asked for|-o com.zelvo.pm.JobType=LockedPrint -o com.zelvo.pm.Password=4711|copied.ps|-|nothing|processing-stopped|$unlocked"
  "a copied request, its PIN given later|-t copied|copied.ps|pin|nothing|processing-stopped|The job carries the Job Log request of the scheduler it came from; the PIN typed at printing cannot lock it"
  "a copied request with its lock|-o com.zelvo.pm.Password=4711|copied-lock.ps|-|$(locked carol 9999 9999)|completed|"
  "a copied request locked by the PIN given later|-t copied-pin|copied-pin.ps|pin|$(locked carol "$PIN" 9999)|completed|"
  "a PJL end of job, its PIN given later|-t uel|uel.ps|pin|$(locked alice "$PIN")|processing-stopped|$pjl_end"
  "raw, a PJL end of job, its PIN given later|-o raw|uel.ps|pin|$(locked alice "$PIN")|canceled|$pjl_end"
  "job-password Not-Set|-o job-password=Not-Set|report.ps|pin|$(locked alice "$PIN")|completed|"
  "job-password Custom|-o job-password=Custom|report.ps|pin|$(locked alice "$PIN")|completed|"
  "job-password blank|-o job-password=\" \"|report.ps|pin|$(locked alice "$PIN")|completed|"
  "joblog-pin with standard input closed|-o com.zelvo.pm.JobType=SamplePrint|report.ps|closed|$(locked alice "$PIN")|completed|"
  "joblog-pin given a NUL|-t nul|report.ps|nul|$(locked alice "$PIN")|completed|"
  "a restart while it waits|-o com.zelvo.pm.UserID=bob|report.ps|restart|$(locked bob "$PIN")|completed|"
  "raw, a restart while it waits|-o raw|report.ps|restart|$(locked alice "$PIN")|completed|"
  "two PostScript documents|-t two|report.ps+report.ps|pin|$(locked alice "$PIN");$(locked alice "$PIN")|completed|"
  "PostScript, then a raw document|documents application/vnd.cups-raw|report.ps+report.ps|pin|$(locked alice "$PIN");$(locked alice "$PIN")|completed|"
  "PostScript, then raw text|documents application/vnd.cups-raw|report.ps+minutes.txt|pin|$(locked alice "$PIN")|canceled|$not_holdable"
  "raw, three copies|-o raw -n 3|report.ps|pin|$(locked alice "$PIN");$(locked alice "$PIN");$(locked alice "$PIN")|completed|"
)

print_case() {
  local how=$1 args answer documents=()
  IFS=+ read -r -a documents <<< "$2"
  documents=("${documents[@]/#/$DESKTOP_HOME/}")
  if [[ $how == auth-info* ]]; then
    ipptool -tv -d user_id=alice -d pin="$PIN" -d format="${how#auth-info }" \
      -f "${documents[0]}" "ipp://$CUPS_SERVER/printers/locked" \
      "$here/ipp-print-job-auth-info.test" 2> /dev/null | sed -n 's/^ *job-id (integer) = //p'
    return
  fi
  if [[ $how == documents* ]]; then
    as_user ipptool -tv -d format="${how#documents }" -f "${documents[0]}" -d second="${documents[1]}" \
      "ipp://${CUPS_SOCKET//\//%2F}/printers/locked" "$DOCUMENTS_TEST" 2> /dev/null |
      sed -n 's/^ *job-id (integer) = //p' | head -n 1
    return
  fi
  eval "args=($how)"
  answer=$(as_user lp -d locked "${args[@]}" "${documents[@]}") || return 1
  answer=${answer#request id is locked-}
  echo "${answer%% *}"
}

# release JOB HOW: joblog-pin as the user gives JOB its PIN, -u alice;
# "closed" and "nul" are refused first, the job still held.
release() {
  local job=$1 how=$2 said
  case $how in
    closed)
      said=$(as_user timeout 20 "$USER_PIN" -u alice "$job" 2>&1 <&-)
      check_eq "joblog-pin $job with standard input closed" \
        "joblog-pin: No PIN given; job $job still waits" "$said"
      ;;
    nul)
      said=$(printf '%s\0009999\n' "$PIN" | as_user "$USER_PIN" -u alice "$job" 2>&1)
      check_eq "joblog-pin $job given a NUL" \
        "joblog-pin: The PIN holds a control character (a NUL, a tab, ...); job $job still waits" \
        "$said"
      ;;
  esac
  [ "$how" = pin ] || [ "$how" = restart ] ||
    check_eq "job $job after joblog-pin refused" pending-held "$(cups_job_state "$job")"
  # Standard error closed, as when a job is released from a script: the
  # connection to the scheduler must not take its place.
  if [ "$how" = closed ]; then
    check_eq "joblog-pin $job with standard error closed" "Job $job goes on with its PIN" \
      "$(printf '%s\n' "$PIN" | as_user "$USER_PIN" -u alice "$job" 2>&-)"
  else
    give_pin --as-user "$job" "$PIN" -u alice
  fi
}

declare -A job_of
held=() later=() now=()
for row in "${cases[@]}"; do
  IFS='|' read -r name how document step _ <<< "$row"
  job=$(print_case "$how" "$document")
  [ -n "$job" ] || cups_fail "$name: the job was not accepted"
  job_of[$name]=$job
  case $step in
    -) now+=("$job") ;;
    restart) held+=("$job") later+=("$job") ;;
    *) held+=("$job") ;;
  esac
done
cups_wait_held "${held[@]}"
cups_wait_jobs "${now[@]}"
for row in "${cases[@]}"; do
  IFS='|' read -r name _ _ step _ <<< "$row"
  [ "$step" != - ] || continue
  job=${job_of[$name]}
  [ ! -e "$(captured locked "$job")" ] || check_fail "$name: job $job reached the printer while held"
  [ "$step" = restart ] || release "$job" "$step"
done

# The scheduler restarts (a reboot, an update of CUPS) while jobs wait.
released=()
for job in "${held[@]}"; do
  [[ " ${later[*]} " == *" $job "* ]] || released+=("$job")
done
cups_wait_jobs "${released[@]}"
cups_restart
cups_wait_held "${later[@]}"
expected_list=()
for job in "${later[@]}"; do expected_list+=("locked-$job $(cups_job_attribute "$job" job-name)"); done
check_eq "joblog-pin after a restart: the jobs that wait" \
  "$(printf '%s\n' "${expected_list[@]}")" "$(as_user "$USER_PIN")"
for job in "${later[@]}"; do release "$job" restart; done
cups_wait_jobs "${job_of[@]}"
latest=$(minute_in "")

check_case() {
  local name how document step expected state message job received auth
  IFS='|' read -r name how document step expected state message <<< "$1"
  job=${job_of[$name]}
  check_eq "$name: job $job's end" "$state" "${CUPS_JOB_STATE[$job]}"
  [ -z "$message" ] ||
    check_eq "$name: job $job's message" "$message" "$(cups_job_attribute "$job" job-printer-state-message)"
  auth=$(auth_file locked "$job")
  [ ! -e "$auth" ] || check_eq "$name: the PIN in the wrapped backend's environment" "" \
    "$(grep -e '^AUTH_USERNAME' -e '^AUTH_PASSWORD' "$auth")"
  received=$(captured locked "$job")
  ! grep -a -q -F -e "$uel" -e "$after_uel" "$received" 2> /dev/null ||
    check_fail "$name: the printer received a PJL end of job, or what followed one"
  if [ "$expected" = nothing ]; then
    [ ! -s "$received" ] || check_fail "$name: the printer received $(wc -c < "$received") bytes of job $job"
    return
  fi
  check_printer_received "$name" "$received" "${expected//;/$'\n'}" "$earliest" "$latest"
}
check_each check_case "${cases[@]}"

checks_done
