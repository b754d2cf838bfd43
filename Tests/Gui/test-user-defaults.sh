#!/usr/bin/env bash
# A user's own defaults for a queue (lpoptions -p QUEUE -o ..., kept in
# ~/.cups/lpoptions) on an MF 6200 queue of a private cupsd, set as an
# ordinary user: lp's jobs carry them, an option given to lp wins over them,
# the GTK print dialog shows them in its Job Log section and sends them as
# typed values, and Chromium printing without its preview (--kiosk-printing)
# to the user's default queue passes them on as they are. lpoptions writes the file readable by everyone (0644),
# which is why a password does not belong there.
#
#   test-user-defaults.sh GTK-PRINT-DIALOG
source "$(dirname "$0")/../Cups/cups-test.sh"
source "$here/ordinary-user.sh"
source "$here/desktop-clients.sh"
gtk_program=${1:?the gtk-print-dialog program}

require_xvfb

cups_start "$JOBLOG_FILTER"
cups_add_queue office "$PPD_MF6200"
user_setup
gtk_program=$(user_copy "$gtk_program") || exit 1
sample=$(user_copy "$SAMPLE_PS") || exit 1

as_user lpoptions -d office -o com.zelvo.pm.UserID=alice -o com.zelvo.pm.UserCode=4711 \
  -o com.zelvo.pm.EnableUserCode..b.=True ||
  cups_fail "lpoptions cannot keep the user's defaults"
lpoptions_file=$DESKTOP_HOME/.cups/lpoptions
check_eq "the user's defaults in $lpoptions_file" \
  "Default office com.zelvo.pm.EnableUserCode..b.=True com.zelvo.pm.UserCode=4711 com.zelvo.pm.UserID=alice" \
  "$(cat "$lpoptions_file" 2> /dev/null)"
check_eq "the mode lpoptions gives $lpoptions_file (any user who can enter the home reads it)" \
  644 "$(stat -c %a "$lpoptions_file")"

# lp as the user: the defaults, and an option of the job's own over them.
declare -A job_of expected
lp_case() {
  local name=$1 report=$2 answer
  shift 2
  answer=$(as_user lp -d office -t "$name" "$@" "$sample") ||
    { check_fail "$name: lp refused the job"; return; }
  answer=${answer#request id is office-}
  job_of[$name]=${answer%% *}
  expected[$name]=$report
}
earliest=$(minute_in "")
defaults=$(printer_requests Normal alice 4711 "" "")
lp_case "lp with the defaults" "$defaults"
lp_case "lp Sample Print with the defaults" "$(printer_requests "Sample Print" alice 4711 "" "")" \
  -o com.zelvo.pm.JobType=SamplePrint
lp_case "lp with a user ID of its own" "$(printer_requests Normal bob 4711 "" "")" -o com.zelvo.pm.UserID=bob

# The GTK dialog, its Job Log section left as it opens.
cups_run_client "$CUPS_DIR/gtk.log" "${AS_USER[@]}" xvfb-run -a -s '-screen 0 1280x1024x24' \
  env NO_AT_BRIDGE=1 "$gtk_program" --language en --document "$sample" \
  --case gtk-defaults office yes 4-8 "Normal Print" - - -
status=$?
grep -v -e 'D-Bus' -e 'colord' -e '^$' "$CUPS_DIR/gtk.log"
[ "$status" -eq 0 ] || check_fail "the GTK dialog (status $status): see the FAIL lines above"
check_eq "what the GTK dialog shows in its Job Log section" \
  "gtk-defaults: com.zelvo.pm.EnableUserCode..b.=True
gtk-defaults: com.zelvo.pm.UserCode=4711
gtk-defaults: com.zelvo.pm.UserID=alice" \
  "$(grep -e 'UserID=' -e 'UserCode=' -e 'EnableUserCode' "$CUPS_DIR/gtk.log" | sort)"
for id in $(cups_job_states | cut -f1); do
  [ "$(cups_job_attribute "$id" job-name)" = gtk-defaults ] && job_of[gtk-defaults]=$id
done
[ -n "${job_of[gtk-defaults]:-}" ] || cups_fail "no job from the GTK dialog reached cupsd"
expected[gtk-defaults]=$defaults

# Chromium prints a page to the user's default queue as it loads.
chromium_print chromium-defaults
job_of[chromium-defaults]=$CHROMIUM_JOB
[ -n "${job_of[chromium-defaults]:-}" ] ||
  cups_fail "no job from Chromium reached cupsd: $(grep -v -e dbus -e D-Bus "$CHROMIUM_LOG" | tail -n 20)"
expected[chromium-defaults]=$defaults

cups_wait_jobs "${job_of[@]}"
latest=$(minute_in "")
for name in "${!job_of[@]}"; do
  check_printed "$name" office "${job_of[$name]}" "${expected[$name]}" "$earliest" "$latest"
done
# GTK sends the defaults as typed values, Chromium as they are.
check_given "GTK" office "${job_of[gtk-defaults]}" com.zelvo.pm.UserID=Custom.alice \
  com.zelvo.pm.UserCode=Custom.4711 com.zelvo.pm.EnableUserCode..b.
check_given "Chromium" office "${job_of[chromium-defaults]}" com.zelvo.pm.UserID=alice \
  com.zelvo.pm.UserCode=4711 com.zelvo.pm.EnableUserCode..b.

checks_done
