#!/usr/bin/env bash
# Locked Print through a print server, where a queue asks for the PIN:
# - the server's queue asks (joblog in front of its printer): a driverless
#   desktop queue's job arrives without a PIN and waits on the server;
#   joblog-pin there releases it, and the printer receives a Locked Print
#   job with that PIN. A desktop queue made with the model's PPD sends a job
#   that already carries the desktop's request: it waits too, but the PIN
#   given on the server cannot change that request, so the job stops with an
#   error line rather than print without the lock the user asked for;
# - the desktop's queue asks (joblog in front of CUPS's ipp backend), made
#   with the model's PPD: the job waits on the desktop, joblog-pin there
#   releases it, and the server's printer receives the desktop's request, a
#   Locked Print job with that PIN.
source "$(dirname "$0")/cups-test.sh"
source "$here/print-server.sh"
source "$here/locked-queue.sh"
PIN=26051
login=$(id -un)

CUPS_CONF_LINES=$(pin_queue_conf_lines) print_server_start "$JOBLOG_FILTER"
cups_add_backend "$JOBLOG_BACKEND" joblog 0700
cups_use server
cups_add_backend "$JOBLOG_BACKEND" joblog 0700
add_pin_queue office-locked "joblog:capture:$SERVER_OUT" password -o printer-is-shared=true
cups_use desktop
server_queue office "$PPD_MF6200"
desktop_queue classic "$PPD_MF6200" office-locked
desktop_queue driverless everywhere office-locked
add_pin_queue asks-here "joblog:ipp://$SERVER_AT/printers/office" password

earliest=$(minute_in "")
declare -A desktop_job
for queue in classic driverless asks-here; do
  job=$(tagged_job "$queue" "$CUPS_DIR") || exit 1
  desktop_job[$queue]=$(cups_print "$queue" "$job" -t "$queue") || exit 1
done

# The desktop's queue that asks holds its job; the other two pass theirs on,
# and the server holds both, in the order they came.
cups_wait_held "${desktop_job[asks-here]}"
cups_wait_jobs "${desktop_job[classic]}" "${desktop_job[driverless]}"
give_pin "${desktop_job[asks-here]}" "$PIN"
cups_wait_jobs "${desktop_job[asks-here]}"
for queue in classic driverless asks-here; do
  check_eq "desktop job of $queue: state" completed "${CUPS_JOB_STATE[${desktop_job[$queue]}]}"
done
cups_use server
cups_wait_held 1 2
declare -A server_job
for id in 1 2; do
  server_job[$(cups_job_attribute "$id" job-name)]=$id
  check_eq "server job $id: why it is held" cups-held-for-authentication \
    "$(cups_job_attribute "$id" job-state-reasons)"
done
give_pin "${server_job[classic]:-}" "$PIN"
give_pin "${server_job[driverless]:-}" "$PIN"
cups_wait_jobs 1 2 3
latest=$(minute_in "")

# The classic queue's job: stopped, its error line the job's message,
# nothing of it printed.
id=${server_job[classic]}
check_eq "from the classic queue: state" processing-stopped "${CUPS_JOB_STATE[$id]}"
check_eq "from the classic queue: the job's message" \
  "The job carries the Job Log request of the scheduler it came from; the PIN typed at printing cannot lock it" \
  "$(cups_job_attribute "$id" job-printer-state-message)"
check_eq "the server's printer received, each once" "asks-here
driverless" "$(server_captures | cut -d ' ' -f 1 | sort)"

while read -r tag file; do
  expected_requests "Locked Print" "$login" "" "$PIN" ""
  check_printer_received "$tag" "$file" "$EXPECTED" "$earliest" "$latest"
  check_request_first "$tag" "$file"
done < <(server_captures)

checks_done
