#!/usr/bin/env bash
# Held jobs that reach joblogfilter without a %%BeginProlog line (a client
# that sends ready PostScript as application/vnd.cups-postscript, so that CUPS
# runs no pstops): a Locked Print job that begins with %! gets its lock
# request after the first line, before any page, and a printer of this line
# (Ghostscript with the prelude) is asked to lock it; a held job that is no
# PostScript stops with the filter's line and the printer receives nothing.
source "$(dirname "$0")/cups-test.sh"

cups_start "$JOBLOG_FILTER"
cups_add_queue office "$JOBLOG_SOURCE/Filter/Tests/Fixtures/joblog-lp4100.ppd"
work=$CUPS_DIR/work
mkdir -p "$work"
printf '%s\n' '%!PS' '/Helvetica findfont 12 scalefont setfont' '72 720 moveto (held page) show' \
  'showpage' > "$work/no-prolog.ps"
printf '%s\n' 'plain text, no PostScript' 'showpage' > "$work/not-postscript.txt"

locked=(-o document-format=application/vnd.cups-postscript -o com.zelvo.pm.JobType=LockedPrint
  -o com.zelvo.pm.UserID=alice -o com.zelvo.pm.Password=2468)
earliest=$(minute_in "")
held=$(cups_print office "$work/no-prolog.ps" "${locked[@]}") || exit 1
refused=$(cups_print office "$work/not-postscript.txt" "${locked[@]}") || exit 1
cups_wait_jobs "$held" "$refused"
latest=$(minute_in "")

check_eq "without a prolog: job state" completed "${CUPS_JOB_STATE[$held]:-}"
out=$(captured office "$held")
check_eq "without a prolog: the first lines the printer received" \
  '%!PS
mark
  (alice) () (STAMP) {setuserinfo} stopped
cleartomark
mark
  (alice) (STAMP) (2468) {secureprint} stopped
cleartomark
/Helvetica findfont 12 scalefont setfont' \
  "$(head -n 8 "$out" | sed 's/([0-9]\{12\})/(STAMP)/g')"
check_eq "without a prolog: the rest of the job unchanged" "$(tail -n +2 "$work/no-prolog.ps")" \
  "$(tail -n +8 "$out")"
expected_requests "Locked Print" alice "" 2468 ""
check_printer_received "without a prolog" "$out" "$EXPECTED" "$earliest" "$latest"

check_eq "no PostScript: job state" processing-stopped "${CUPS_JOB_STATE[$refused]:-}"
# What the filter wrote for the job, as the scheduler logged it.
line="A Locked Print job must be PostScript with a first line beginning %! to be held; nothing was printed"
grep -qF "[Job $refused] $line" "$CUPS_DIR/log/error_log" ||
  check_fail "no PostScript: the scheduler's log has no line '$line' for the job"
out=$(captured office "$refused")
if [ -s "$out" ]; then
  check_fail "no PostScript: the printer received $(wc -c < "$out") bytes of a job that could not be held"
fi

checks_done
