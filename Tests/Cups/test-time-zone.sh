#!/usr/bin/env bash
# A job whose time zone names a FIFO (or any other file) cannot stall the
# queue: joblogfilter takes only POSIX TZ rules, the job prints with the
# stamp in the server's zone, and the next job prints too.
source "$(dirname "$0")/cups-test.sh"

cups_start "$JOBLOG_FILTER"
cups_add_queue office "$PPD_LP4100"
fifo=$CUPS_DIR/zone-fifo
mkfifo -m 0666 "$fifo" || cups_fail "mkfifo $fifo"

earliest=$(minute_in "")
earliest_tokyo=$(minute_in JST-9)
fifo_job=$(cups_print office "$SAMPLE_PS" -o com.zelvo.pm.UserID=alice \
  -o com.zelvo.pm.TimeZone="$fifo") || exit 1
next_job=$(cups_print office "$SAMPLE_PS" -o com.zelvo.pm.UserID=bob -o com.zelvo.pm.TimeZone=JST-9) ||
  exit 1
CUPS_WAIT_TIMEOUT=60 cups_wait_jobs "$fifo_job" "$next_job"

# The stamp in the server's zone.
check_printed "a FIFO as time zone" office "$fifo_job" "$(printer_requests Normal alice "" "" "")" \
  "$earliest" "$(minute_in "")"
grep -q "Ignoring com.zelvo.pm.TimeZone" "$CUPS_DIR/log/error_log" ||
  check_fail "a FIFO as time zone: no warning in the scheduler's log"

# The stamp in Tokyo.
check_printed "the next job" office "$next_job" "$(printer_requests Normal bob "" "" "")" \
  "$earliest_tokyo" "$(minute_in JST-9)"

checks_done
