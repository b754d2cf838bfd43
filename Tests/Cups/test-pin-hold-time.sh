#!/usr/bin/env bash
# A job that nobody gives its PIN does not wait for ever: with MaxHoldTime
# in cupsd.conf, cupsd cancels a job held that long (for its PIN as for any
# other reason). Nothing of it reaches the printer, and nothing of its
# document or its auth-info is left in the spool.
CUPS_CONF_LINES="MaxHoldTime 5"
source "$(dirname "$0")/cups-test.sh"
source "$here/locked-queue.sh"
locked_queue_start

job=$(cups_print locked "$SAMPLE_PS" -t 'Q3 report') || exit 1
cups_wait_held "$job"
spool_files() {
  (cd "$CUPS_DIR/spool" && ls -d "$(printf 'd%05d' "$job")"-* "$(printf 'a%05d' "$job")" 2> /dev/null)
}
check_eq "waiting: the job's files in the spool" "$(printf 'd%05d-001' "$job")" "$(spool_files)"
CUPS_WAIT_TIMEOUT=60 cups_wait_jobs "$job"
check_eq "after MaxHoldTime: the job's end" canceled "${CUPS_JOB_STATE[$job]}"
check_eq "after MaxHoldTime: the job's files in the spool" "" "$(spool_files)"
[ ! -e "$(captured locked "$job")" ] || check_fail "after MaxHoldTime: the job reached the printer"

checks_done
