#!/usr/bin/env bash
# Eight ordinary users of a desktop print 40 jobs each, all at once, through
# the desktop's scheduler to the office's print server, which has an MF 6200
# and an LP 4100: jobs of random types and values, the filter on both
# schedulers. Every job reaches the server's printer exactly once, as its
# user's job, with that user's values in one request ahead of its code.
# Nothing is timed here (bench/print-load.sh runs the same load to measure
# it); the test prints how long the pair took.
#
#   JOBLOG_LOAD_SEED=N        the random jobs' seed (the test prints its own)
#   JOBLOG_LOAD_PPDS=reference  queues whose PPDs have no filter of ours (the
#                             benchmark's baseline): every job arrives without
#                             a request
source "$(dirname "$0")/cups-test.sh"
source "$here/print-server.sh"
source "$here/office-users.sh"

users=8 jobs_each=40 jobs=$((users * jobs_each))
seed=${JOBLOG_LOAD_SEED:-$RANDOM}
ppds=${JOBLOG_LOAD_PPDS:-model}
echo "LOAD: seed $seed (JOBLOG_LOAD_SEED=$seed repeats these jobs), PPDs: $ppds"
RANDOM=$seed

submitters=()
stop_submitters() {
  local pid
  for pid in "${submitters[@]}"; do
    kill -TERM "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
  done
  submitters=()
}
# However the test ends: no TERM or INT cuts this short.
trap 'trap "" TERM INT; stop_submitters; office_users_remove; cups_stop' EXIT

print_server_start "$JOBLOG_FILTER"
office_users_add "$users"

# The desktop's PPD is the model's without CUPS's SNMP query for supplies,
# for which the ipp backend waits some 4 s at every job when the server has
# no SNMP agent. Its queue goes on with the next job once the server has
# taken one (waitjob=false) rather than once the server has printed it, so
# that the two schedulers work at once.
desktop_ppd() {
  local ppd=$CUPS_DIR/$(basename "$1")
  if [ "$ppds" = reference ]; then make_reference_ppd "$1" "$ppd.ref" && set -- "$ppd.ref"; fi
  sed '/^\*cupsFilter2:/i *cupsSNMPSupplies: False' "$1" > "$ppd"
  echo "$ppd"
}
server_ppd() {
  [ "$ppds" = reference ] || { echo "$1"; return; }
  make_reference_ppd "$1" "$CUPS_DIR/server-$(basename "$1")"
  echo "$CUPS_DIR/server-$(basename "$1")"
}
server_queue mf6200 "$(server_ppd "$PPD_MF6200")"
server_queue lp4100 "$(server_ppd "$PPD_LP4100")"
desktop_queue mf6200 "$(desktop_ppd "$PPD_MF6200")" mf6200 waitjob=false
desktop_queue lp4100 "$(desktop_ppd "$PPD_LP4100")" lp4100 waitjob=false

# The job types as the PPDs name them and as the printer reports them; the
# LP models have no Document Server.
keywords=(Normal SamplePrint LockedPrint PausedPrint SavedPrint SaveDocumentPrint DocumentServer)
names=("Normal" "Sample Print" "Locked Print" "Paused Print" "Saved Print" "Save Document Print"
  "Document Server")

# N random digits into DIGITS (in this shell: a subshell's RANDOM is seeded
# anew, and the seed would no longer repeat the jobs).
digits() {
  local n=$1
  DIGITS=
  while ((n-- > 0)); do DIGITS+=$((RANDOM % 10)); done
}

# The plan, by job number j: the user k, the queue, the title (tag), the lp
# options, and the values the printer must get (job type|user ID|user
# code|password|file name).
declare -a plan_user plan_queue plan_tag plan_options plan_values
declare -A job_of_tag
j=0
for ((k = 1; k <= users; k++)); do
  for ((i = 1; i <= jobs_each; i++)); do
    j=$((j + 1))
    queue=mf6200 types=7 password_digits=$((4 + RANDOM % 5))
    ((RANDOM % 2)) || queue=lp4100 types=6 password_digits=4
    t=$((RANDOM % types))
    type=${names[$t]} tag=u$k-$i options=(com.zelvo.pm.JobType=${keywords[$t]})
    user= code= password= file=
    # The user's own user ID, or none: a held job is then held under the
    # login name.
    if ((RANDOM % 3)); then
      user=staff$k
      options+=(com.zelvo.pm.UserID=$user)
    elif [ "$type" != Normal ]; then
      user=${OFFICE_USERS[$k - 1]}
    fi
    case $type in
      "Locked Print" | "Saved Print" | "Save Document Print" | "Document Server")
        digits "$password_digits"
        password=$DIGITS
        # A Job PIN alone makes a Locked Print job.
        if [ "$type" = "Locked Print" ] && ((RANDOM % 3 == 0)); then
          options=("${options[@]:1}" job-password=$password)
        else
          options+=(com.zelvo.pm.Password=$password)
        fi
        ;;
    esac
    if ((RANDOM % 2)); then
      digits $((1 + RANDOM % 8))
      code=$DIGITS
      if ((RANDOM % 3 == 0)); then
        options+=(job-account-id=$code)
      else
        options+=(com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=$code)
      fi
    fi
    case $type in
      "Paused Print" | "Saved Print" | "Save Document Print" | "Document Server")
        # A name of the user's, or the title's letters and digits.
        if ((RANDOM % 2)); then
          digits $((1 + RANDOM % 15))
          file=f$DIGITS
          options+=(com.zelvo.pm.FileName=$file)
        else
          file=u$k$i
        fi
        ;;
    esac
    plan_user[j]=$k plan_queue[j]=$queue plan_tag[j]=$tag plan_options[j]=${options[*]}
    plan_values[j]="$type|$user|$code|$password|$file"
    job_of_tag[$tag]=$j
    tagged_job "$tag" "$CUPS_DIR" > /dev/null
  done
done

# Each user prints one job after the other, all users at once.
submit_all() {
  local k=$1 j option lp_options
  for ((j = (k - 1) * jobs_each + 1; j <= k * jobs_each; j++)); do
    lp_options=()
    for option in ${plan_options[j]}; do lp_options+=(-o "$option"); done
    office_lp "$k" -d "${plan_queue[j]}" -t "${plan_tag[j]}" "${lp_options[@]}" \
      "$CUPS_DIR/${plan_tag[j]}.ps" > "$CUPS_DIR/lp-$j" 2>&1 || exit 1
  done
}

earliest=$(minute_in "")
started=$(date +%s%N)
for ((k = 1; k <= users; k++)); do
  submit_all "$k" &
  submitters+=($!)
done
for k in "${!submitters[@]}"; do
  wait "${submitters[$k]}" || cups_fail "lp refused a job of user $((k + 1)): $(cat "$CUPS_DIR"/lp-* | grep -v '^request id' | head -n 3)"
done
submitters=()
submitted=$(date +%s%N)

desktop_jobs=()
for ((j = 1; j <= jobs; j++)); do
  answer=$(< "$CUPS_DIR/lp-$j")
  [[ $answer =~ ^request\ id\ is\ ${plan_queue[j]}-([0-9]+) ]] ||
    cups_fail "job ${plan_tag[j]}: lp answered '$answer'"
  desktop_jobs+=("${BASH_REMATCH[1]}")
done
check_eq "distinct job IDs on the desktop" "$jobs" "$(printf '%s\n' "${desktop_jobs[@]}" | sort -u | wc -l)"
CUPS_WAIT_TIMEOUT=600 print_server_wait "${desktop_jobs[@]}"
printed=$(date +%s%N)
latest=$(minute_in "")
seconds() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e9 }'; }
echo "LOAD: $jobs jobs of $users users through desktop and server, PPDs: $ppds:" \
  "submitted in $(seconds $((submitted - started))) s, printed in $(seconds $((printed - started))) s:" \
  "$(awk -v n="$jobs" -v ns=$((printed - started)) 'BEGIN { printf "%.2f", n / (ns / 1e9) }') jobs/s"

mapfile -t captures < <(server_captures)
check_eq "the jobs the server's printers received, each once" \
  "$(printf '%s\n' "${plan_tag[@]}" | sort)" "$(printf '%s\n' "${captures[@]%% *}" | sort)"
declare -A owner_of
while read -r id owner; do owner_of[$id]=$owner; done < <(server_job_owners)

files=("${captures[@]#* }")
printer_reports "$CUPS_DIR/reports" "${files[@]}"

# check_load_job N: the Nth job the server's printer received.
check_load_job() {
  local tag=${captures[$1 - 1]%% *} file=${captures[$1 - 1]#* } j id
  j=${job_of_tag[$tag]:-}
  [ -n "$j" ] || { check_fail "the server printed a job nobody printed: $file"; return; }
  id=${file##*-}
  id=${id%.prn}
  check_eq "$tag (server job $id): state" completed "${CUPS_JOB_STATE[$id]:-}" || return
  check_eq "$tag (server job $id): its user" "${OFFICE_USERS[${plan_user[j]} - 1]}" "${owner_of[$id]:-}"
  EXPECTED=
  if [ "$ppds" != reference ]; then
    IFS='|' read -r type user code password name <<< "${plan_values[j]}"
    expected_requests "$type" "$user" "$code" "$password" "$name"
    check_request_first "$tag" "$file"
  fi
  REPORT=$(< "$CUPS_DIR/reports/$1")
  check_report "$tag (${plan_options[j]})" "$EXPECTED" "$earliest" "$latest"
}
check_each check_load_job $(seq 1 "${#captures[@]}")

checks_done
