#!/usr/bin/env bash
# Desktops that print to an office's print server: a desktop queue made with
# the model's PPD (the filter runs on the desktop and again on the server,
# whose queue has job defaults or none), a driverless one (lpadmin -m
# everywhere) and a raw one, each printing a job with Job Log options, one
# with a Job PIN, one with job-account-id, one with job-billing and one with
# nothing of these. Whatever the set-up, the server's printer receives one
# request, ahead of the job's code, with the user's values; the server's
# filter is given the user's options by driverless and raw queues only; and
# the Job Log group is offered only where the desktop has the model's PPD.
source "$(dirname "$0")/cups-test.sh"
source "$here/print-server.sh"

print_server_start "$JOBLOG_FILTER"
server_queue office "$PPD_MF6200"
server_queue office-defaults "$PPD_MF6200" -o com.zelvo.pm.JobType-default=SamplePrint \
  -o com.zelvo.pm.UserID-default=Custom.carol

# desktop queue | set-up | server queue
setups=(
  "classic|$PPD_MF6200|office"
  "classic-defaults|$PPD_MF6200|office-defaults"
  "driverless|everywhere|office"
  "driverless-defaults|everywhere|office-defaults"
  "raw|raw|office"
)
# case | the job's options, each given to lp with -o
cases=(
  "joblog|com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=alice com.zelvo.pm.Password=4321 com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=77"
  "pin|job-password=2580"
  "account|com.zelvo.pm.UserID=bob job-account-id=0042"
  "billing|job-billing=31337"
  "nothing|"
)
options_of() {
  local row
  for row in "${cases[@]}"; do
    [ "${row%%|*}" != "$1" ] || echo "${row#*|}"
  done
}
# What the printer receives (job type|user ID|user code|password) from a
# request made where the server queue's defaults do not apply, and where they
# do: the server's filter makes it, on office-defaults.
login=$(id -un)
declare -A own=(
  [joblog]="Locked Print|alice|77|4321" [pin]="Locked Print|$login||2580"
  [account]="Normal|bob|0042|" [billing]="Normal||31337|" [nothing]="Normal|||"
)
declare -A with_defaults=(
  [joblog]="Locked Print|alice|77|4321" [pin]="Locked Print|carol||2580"
  [account]="Sample Print|bob|0042|" [billing]="Sample Print|carol|31337|"
  [nothing]="Sample Print|carol||"
)

declare -A setup_of server_queue_of
for row in "${setups[@]}"; do
  IFS='|' read -r queue setup server <<< "$row"
  desktop_queue "$queue" "$setup" "$server"
  setup_of[$queue]=$setup server_queue_of[$queue]=$server
done

# What each desktop's dialogs can offer: the queue's options (from its PPD)
# and the standard attributes it reports to IPP clients.
check_offers() {
  local queue=$1 job_log=$2 page_size=$3 pin=$4 options
  options=$(lpoptions -h "$CUPS_SERVER" -p "$queue" -l 2> /dev/null)
  check_eq "$queue: the Job Log group's job type among the queue's options" "$job_log" \
    "$(grep -c '^com\.zelvo\.pm\.JobType/' <<< "$options")"
  check_eq "$queue: a page size among the queue's options" "$page_size" \
    "$(grep -c '^PageSize/' <<< "$options")"
  check_eq "$queue: job-password-supported" "$pin" "$(cups_printer_attribute "$queue" job-password-supported)"
}
check_offers classic 1 1 4
check_offers driverless 0 1 4
check_offers raw 0 0 ""
check_eq "driverless: job-account-id-supported" true \
  "$(cups_printer_attribute driverless job-account-id-supported)"

earliest=$(minute_in "")
jobs=()
for row in "${setups[@]}"; do
  queue=${row%%|*}
  for case_row in "${cases[@]}"; do
    name=${case_row%%|*}
    tag=$queue.$name
    lp_options=()
    for option in ${case_row#*|}; do lp_options+=(-o "$option"); done
    job=$(tagged_job "$tag" "$CUPS_DIR") || exit 1
    jobs+=("$(cups_print "$queue" "$job" -t "$tag" "${lp_options[@]}")") || exit 1
  done
done
CUPS_WAIT_TIMEOUT=180 print_server_wait "${jobs[@]}"
latest=$(minute_in "")

expected_tags=$(for row in "${setups[@]}"; do
  for case_row in "${cases[@]}"; do echo "${row%%|*}.${case_row%%|*}"; done
done | sort)
mapfile -t captures < <(server_captures)
check_eq "the jobs the server's printer received, each once" "$expected_tags" \
  "$(printf '%s\n' "${captures[@]%% *}" | sort)"

# What the printer reported of each received job, from one Ghostscript.
printer_reports "$CUPS_DIR/reports" "${captures[@]#* }"

# check_received N: the Nth job the server's printer received: one request,
# the user's, ahead of the job's code; the server's filter had the user's
# options where the desktop passes them.
check_received() {
  local tag=${captures[$1 - 1]%% *} file=${captures[$1 - 1]#* }
  local queue=${tag%.*} name=${tag##*.} id options option
  id=${file##*-}
  id=${id%.prn}
  check_eq "$tag (server job $id): state" completed "${CUPS_JOB_STATE[$id]:-}" || return
  options=" $(< "${file%.prn}.options") "
  for option in $(options_of "$name"); do
    # cupsd hands a Boolean's True on as the bare name.
    option=${option%=True}
    if [ "${setup_of[$queue]}" = "$PPD_MF6200" ]; then
      # CUPS's ipp backend sends job options only with PDF and images.
      [[ $options != *" $option "* ]] ||
        check_fail "$tag: the server's filter was given the job's $option"
    elif [[ $options != *" $option "* ]]; then
      check_fail "$tag: the server's filter was not given $option: $options"
    fi
  done

  local values=${own[$name]}
  if [ "${setup_of[$queue]}" != "$PPD_MF6200" ] && [ "${server_queue_of[$queue]}" = office-defaults ]; then
    values=${with_defaults[$name]}
  fi
  IFS='|' read -r type user code password <<< "$values"
  expected_requests "$type" "$user" "$code" "$password" ""
  REPORT=$(< "$CUPS_DIR/reports/$1")
  check_report "$tag" "$EXPECTED" "$earliest" "$latest"
  check_request_first "$tag" "$file"
}
for ((n = 1; n <= ${#captures[@]}; n++)); do
  check_received "$n"
done

checks_done
