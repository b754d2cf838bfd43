#!/usr/bin/env bash
# A job held by joblog until its PIN is given is a Locked Print job once it
# is: the filter takes the PIN from AUTH_PASSWORD and the user ID from
# AUTH_USERNAME, and the printer receives the lock request with them. A PIN
# the printer cannot take (letters, too short) ends the job with the
# filter's error line, and nothing of it reaches the printer. While the job
# waits, neither it nor its queue shows a filter's error line.
source "$(dirname "$0")/cups-test.sh"
source "$here/locked-queue.sh"
locked_queue_start

# pin_cases: name, PIN, whether the printer receives the job.
pin_cases=(
  "digits|73519024|printed"
  "letters|abcd|none"
  "too-short|12|none"
)
earliest=$(minute_in "")
declare -A job_of
for row in "${pin_cases[@]}"; do
  name=${row%%|*}
  job=$(cups_print locked "$SAMPLE_PS") || exit 1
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
for row in "${pin_cases[@]}"; do
  IFS='|' read -r name pin _ <<< "$row"
  give_pin "${job_of[$name]}" "$pin" -u alice
done
cups_wait_jobs "${job_of[@]}"
latest=$(minute_in "")

for row in "${pin_cases[@]}"; do
  IFS='|' read -r name pin printed <<< "$row"
  job=${job_of[$name]}
  if [ "$printed" = printed ]; then
    expected_requests "Locked Print" alice "" "$pin" ""
    check_printed "$name" locked "$job" "$EXPECTED" "$earliest" "$latest"
    continue
  fi
  check_eq "$name: state" processing-stopped "${CUPS_JOB_STATE[$job]}"
  check_eq "$name: why" job-completed-with-errors "$(cups_job_attribute "$job" job-state-reasons)"
  # The filter's one line is the job's message; the PIN is not in it.
  message=$(cups_job_attribute "$job" job-printer-state-message)
  [ -n "$message" ] && grep -qF "[Job $job] $message" "$CUPS_DIR/log/error_log" ||
    check_fail "$name: the job's message '$message' is not the filter's error line"
  ! grep -qF "$pin" <<< "$message" || check_fail "$name: the message shows the PIN: $message"
  [ ! -s "$(captured locked "$job")" ] || check_fail "$name: the job reached the printer"
done

checks_done
