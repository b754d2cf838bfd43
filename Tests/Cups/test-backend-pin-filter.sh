#!/usr/bin/env bash
# A job held by joblog until its PIN is given is a Locked Print job once it
# is: the filter takes the PIN from AUTH_PASSWORD and the user ID from
# AUTH_USERNAME, and the printer receives the lock request with them. A PIN
# the printer cannot take (letters, 3 or 9 digits on a model of 4 to 8)
# never ends the job: joblog-pin refuses it before it is sent, and one sent
# all the same (CUPS-Authenticate-Job, as any IPP client can) holds the job
# again, with joblog's line naming what the model takes as its message and
# nothing at the printer; the right PIN then prints it. While a job waits,
# neither it nor its queue shows a filter's error line.
source "$(dirname "$0")/cups-test.sh"
source "$here/locked-queue.sh"
locked_queue_start
PIN=73519024
rule="The PIN must be 4 to 8 digits on this printer"

# Name | the PIN first given | how: joblog-pin, or CUPS-Authenticate-Job
# with ipptool (over the socket, where the scheduler knows who asks)
pin_cases=(
  "digits|$PIN|joblog-pin"
  "letters, joblog-pin|12ab|joblog-pin"
  "3 digits, joblog-pin|123|joblog-pin"
  "9 digits, joblog-pin|123456789|joblog-pin"
  "letters, CUPS-Authenticate-Job|12ab|ipptool"
  "3 digits, CUPS-Authenticate-Job|123|ipptool"
  "9 digits, CUPS-Authenticate-Job|123456789|ipptool"
)
earliest=$(minute_in "")
declare -A job_of
for row in "${pin_cases[@]}"; do
  name=${row%%|*}
  job=$(cups_print locked "$SAMPLE_PS" -t "$name") || exit 1
  job_of[$name]=$job
done
cups_wait_held "${job_of[@]}"
# Nothing failed: a filter without a PIN on a queue that asks for one
# leaves no error line. (cupsd clears joblog's INFO line once it holds the
# job; the reason says why it waits.)
for job in "${job_of[@]}"; do
  check_eq "job $job, held: its message" "" "$(cups_job_attribute "$job" job-printer-state-message)"
done
check_eq "the queue's message, while its jobs wait" "" \
  "$(cups_printer_attribute locked printer-state-message)"

socket_host=${CUPS_SOCKET//\//%2F}
given=()
for row in "${pin_cases[@]}"; do
  IFS='|' read -r name pin how <<< "$row"
  job=${job_of[$name]}
  if [ "$how" = ipptool ]; then
    ipptool -t -d user=alice -d job="$job" -d pin="$pin" "ipp://$socket_host/jobs" \
      "$here/ipp-authenticate-job.test" > /dev/null ||
      check_fail "$name: the scheduler refused CUPS-Authenticate-Job"
    given+=("$job")
  elif [ "$pin" = "$PIN" ]; then
    give_pin "$job" "$pin" -u alice
  else
    check_eq "$name: joblog-pin" "joblog-pin: $rule; job $job still waits" \
      "$(printf '%s\n' "$pin" | "$JOBLOG_PIN" -u alice "$job" 2>&1)"
  fi
done
# Each job given a PIN it cannot take runs once more, and waits again.
for job in "${given[@]}"; do
  for ((i = 0; i < 100; i++)); do
    grep -q "\[Job $job\] Backend returned status 2" "$CUPS_DIR/log/error_log" && break
    sleep 0.1
  done
done
cups_wait_held "${given[@]}"

for row in "${pin_cases[@]}"; do
  IFS='|' read -r name pin how <<< "$row"
  job=${job_of[$name]}
  [ "$pin" != "$PIN" ] || continue
  check_eq "$name: the job" "pending-held cups-held-for-authentication" \
    "$(cups_job_state "$job") $(cups_job_attribute "$job" job-state-reasons)"
  message=
  [ "$how" != ipptool ] || message="$rule; the job waits for it: joblog-pin $job"
  check_eq "$name: its message" "$message" "$(cups_job_attribute "$job" job-printer-state-message)"
  [ ! -e "$(captured locked "$job")" ] || check_fail "$name: the job reached the printer"
  give_pin "$job" "$PIN" -u alice
done
cups_wait_jobs "${job_of[@]}"
latest=$(minute_in "")
expected_requests "Locked Print" alice "" "$PIN" ""
for row in "${pin_cases[@]}"; do
  name=${row%%|*}
  check_printed "$name, then the right PIN" locked "${job_of[$name]}" "$EXPECTED" "$earliest" "$latest"
done

checks_done
