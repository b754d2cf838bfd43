#!/usr/bin/env bash
# The product's whole story, on the bundled sample. A private CUPS scheduler
# has a Zelvo MF 6200 PS queue. A user in Tokyo opens the print dialog for it:
# pdehost plays the print dialog and loads the Job Log dialog extension, and
# the user sets up a Locked Print job (user ID, a 6-digit password, user code).
# The pane's controls and summary are shown, the dialog commits, and the print
# settings go to lp as job options. CUPS runs its own filters and then
# joblogfilter; a capture backend keeps what the printer would receive, and
# Ghostscript, playing a printer of this line, shows what it makes of it. The
# password is one of the job's private values: the job's owner reads it back
# from the scheduler, another user does not.
# Then what a Linux user lives with a queue that asks for the PIN (the joblog
# backend in front of the capture backend): a job printed with lp and no PIN
# waits, and nothing of it reaches the printer; joblog-pin gives it its PIN on
# standard input, and the printer receives a Locked Print job with it. cupsd
# keeps a job's PIN only when it runs as root: as another user the demo says
# so and leaves that part out. The scheduler is stopped at the end.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
pdehost=$build/Host/pdehost
bundle=$build/Plugin/JobLogPDE.plugin
filter=$build/Filter/joblogfilter
backend=$build/Backend/joblog
pin_command=$build/Backend/joblog-pin
ppd=$root/Filter/PPD/zelvo-mf6200ps.ppd
job=$root/samples/report.ps
client_zone=Asia/Tokyo

for needed in "$pdehost" "$filter" "$bundle/Contents/Info.plist" "$backend" "$pin_command"; do
  [ -e "$needed" ] || { echo "demo: $needed is missing; build first (make release)" >&2; exit 1; }
done

source "$root/Tests/Cups/cups-harness.sh"
trap cups_stop EXIT

# The story's steps, numbered as they come.
step_number=0
step() {
  step_number=$((step_number + 1))
  echo
  echo "== $step_number. $*"
}

indent() {
  sed 's/^/   /'
}

# ---------------------------------------------------------------------------
step "A private CUPS scheduler with a Zelvo MF 6200 PS queue"
# The policy a queue that asks for the PIN needs, as the administrator's
# guide has it appended to cupsd.conf.
CUPS_CONF_LINES=$(cat "$root/Backend/joblog-policy.conf") cups_start "$filter"
cups_add_queue mfp "$ppd"
model=$(cups_printer_attribute mfp printer-make-and-model)
echo "   cupsd on $CUPS_SERVER (pid $CUPS_PID), its own configuration in $CUPS_DIR"
echo "   lpadmin -p mfp -E -v capture:... -P Filter/PPD/zelvo-mf6200ps.ppd"
echo "   the queue's make and model, by which the print dialog picks its extensions: \"$model\""

# ---------------------------------------------------------------------------
step "The user sets up the job in the print dialog's Job Log pane"
echo "   pdehost plays the print dialog, in the client's zone (TZ=$client_zone). What the user"
echo "   does, line by line (pdehost>), and what the dialog answers below each line:"
echo
script="\
# The printing system loads the dialog extension and opens the dialog for the queue's printer.
bundle \"$bundle\"
printer \"$model\"
open
# The user picks Locked Print and types a user ID and a password of 6 digits
# (this printer takes 4 to 8; a letter typed into the password is refused).
jobtype 3
type 1 alice
type 3 24681x0
# Then turns the user code on and types it.
usercode on
type 5 4711
# What the pane shows now (the password as dots), and the dialog's summary.
show
summary
# The user clicks Print: the dialog commits the pane's settings to the print settings,
# which the printing system turns into CUPS job options.
commit
options
terminate"

answer=$(TZ=$client_zone "$pdehost" <<< "$script")
status=$?
# Each command's answer under it: a command answers with one line of its own
# name, followed by its "control", "pair" and "alert" lines.
awk -v answer="$answer" '
  BEGIN { n = split(answer, lines, "\n"); next_line = 1 }
  /^#/ { print "   " $0; next }
  /^[[:space:]]*$/ { next }
  {
    print "   pdehost> " $0
    if (next_line <= n) print "            " lines[next_line++]
    while (next_line <= n && lines[next_line] ~ /^(control|pair|alert) /) print "            " lines[next_line++]
  }
  END { while (next_line <= n) print "            " lines[next_line++] }
' <<< "$script"
[ "$status" -eq 0 ] || cups_fail "pdehost exited with status $status"
options=$(sed -n 's/^options //p' <<< "$answer")
grep -qx 'commit result=0 alerts=0' <<< "$answer" && [ -n "$options" ] ||
  cups_fail "the pane did not commit its settings"

# ---------------------------------------------------------------------------
step "The job goes to the queue with the pane's options"
echo "   lp -d mfp -o '$options' samples/report.ps"
id=$(cups_print mfp "$job" -o "$options") || exit 1
cups_wait_jobs "$id"
state=$(cups_job_state "$id")
echo "   job mfp-$id: $state"
[ "$state" = completed ] || cups_fail "job mfp-$id did not complete"
printed=$CUPS_OUT/mfp-$id.prn
echo
echo "   The options cupsd handed its filters, joblogfilter among them (argv[5]):"
fold -w 90 -s "$CUPS_OUT/mfp-$id.options" | indent

# ---------------------------------------------------------------------------
step "What the printer receives, up to the document's prolog"
echo "   (CUPS's filters made the job; joblogfilter put the job-control snippet in front of %%BeginProlog)"
sed -n '1,/^%%BeginProlog/p' "$printed" | indent

# ---------------------------------------------------------------------------
step "Ghostscript as the printer"
echo "   The job-control requests it received (the time stamp is the client's wall clock in Tokyo,"
echo "   now $(TZ=$client_zone date '+%Y%m%d%H%M'); this machine's clock, which ran the filter, says $(date '+%Y%m%d%H%M %Z')):"
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile="$CUPS_DIR/pages.txt" \
  "$root/Tests/Ghostscript/printer-prelude.ps" "$printed" | indent
echo
echo "   and the pages it prints:"
sed 's/^ */   /' "$CUPS_DIR/pages.txt"

# ---------------------------------------------------------------------------
step "The password stays private"
echo "   cupsd.conf: $(grep -m1 'JobPrivateValues' "$CUPS_DIR/cupsd.conf" | sed 's/^ *//')"
echo "   Get-Job-Attributes for the job's com.zelvo.pm.Password, as its owner and as another user:"
for requester in "$(id -un)" someone-else; do
  password=$(ipptool -tv -d "requester=$requester" -d attribute=com.zelvo.pm.Password \
    "ipp://$CUPS_SERVER/jobs/$id" "$root/Tests/Cups/job-attribute-as.test" 2> /dev/null |
    sed -n 's/^ *com.zelvo.pm.Password ([^)]*) = //p')
  printf '   %-14s %s\n' "$requester:" "${password:-(not shown)}"
done

# ---------------------------------------------------------------------------
step "A queue that asks for the PIN"
if [ "$(id -u)" -ne 0 ]; then
  echo "   (left out: cupsd keeps a job's PIN only when it runs as root; run make demo as root)"
else
  cups_add_backend "$backend" joblog 0700
  cups_add_queue_at mfp-locked "joblog:capture:$CUPS_OUT" "$ppd" \
    -o auth-info-required=username,password -o printer-op-policy=joblog
  echo "   cat Backend/joblog-policy.conf >> cupsd.conf   (once: the policy \"joblog\", under which only"
  echo "                                                  a job's owner gives it its PIN, moves or changes it)"
  echo "   lpadmin -p mfp-locked -E -v joblog:capture:... -P Filter/PPD/zelvo-mf6200ps.ppd \\"
  echo "     -o auth-info-required=username,password -o printer-op-policy=joblog"
  echo "   The joblog backend (mode 0700, so cupsd runs it as root) in front of the capture backend:"
  echo "   it holds every job that comes without a PIN, whatever the application."

  # -------------------------------------------------------------------------
  step "A user prints with lp, without a PIN: the job waits"
  echo "   lp -d mfp-locked -t 'Q3 report' samples/report.ps"
  held=$(cups_print mfp-locked "$job" -t 'Q3 report') || exit 1
  cups_wait_held "$held"
  echo "   job mfp-locked-$held: $(cups_job_state "$held"), $(cups_job_attribute "$held" job-state-reasons)"
  echo "   the joblog backend's line in the scheduler's log:"
  grep -m1 -o "The job waits for its PIN; give it with: joblog-pin $held\$" "$CUPS_DIR/log/error_log" |
    sed 's/^/   INFO: /'
  if [ -e "$CUPS_OUT/mfp-locked-$held.prn" ]; then
    cups_fail "job mfp-locked-$held reached the printer while it waited for its PIN"
  fi
  echo "   what the printer received of it: nothing"
  echo
  echo "   lpstat -l -o mfp-locked"
  lpstat -h "$CUPS_SERVER" -l -o mfp-locked | expand -t 4 | sed 's/ *$//' | indent
  echo
  echo "   joblog-pin                   (the user's jobs that wait for their PIN)"
  CUPS_SERVER=$CUPS_SOCKET "$pin_command" | indent

  # -------------------------------------------------------------------------
  step "joblog-pin gives the job its PIN; the printer receives a Locked Print job"
  echo "   The PIN on standard input (never an argument: every local user can read those), the"
  echo "   user ID with -u (at a terminal joblog-pin asks for both, the PIN without echo); through"
  echo "   the scheduler's socket, where it knows who gives the PIN without a password:"
  echo "   printf '%s\n' 2580 | joblog-pin -u alice $held"
  printf '%s\n' 2580 | CUPS_SERVER=$CUPS_SOCKET "$pin_command" -u alice "$held" 2>&1 | indent
  cups_wait_jobs "$held"
  state=$(cups_job_state "$held")
  echo "   job mfp-locked-$held: $state"
  [ "$state" = completed ] || cups_fail "job mfp-locked-$held did not complete with its PIN"
  echo
  echo "   Ghostscript as the printer, the job-control requests it received:"
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=/dev/null \
    "$root/Tests/Ghostscript/printer-prelude.ps" "$CUPS_OUT/mfp-locked-$held.prn" | indent
fi

# ---------------------------------------------------------------------------
step "Stopping the private cupsd"
cups_stop
echo "   stopped; its directory is removed"
