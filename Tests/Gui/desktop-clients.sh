# The desktop clients that print with no test program of ours, run as the
# desktop user (sourced after ordinary-user.sh, once user_setup ran):
#
#   soffice_as_user LOG ARGUMENT...
#                       LibreOffice headless, with a profile of its own in
#                       the home; its output into LOG; returns its status
#   chromium_print TITLE [ANSWER]
#                       Chromium prints a page titled TITLE without its
#                       preview (--kiosk-printing) to the user's default
#                       queue, under Xvfb, and is stopped once the job has
#                       reached cupsd, or else once Chromium's print is over;
#                       ANSWER is what the user does at a prompt for the
#                       queue's auth-info (chromium-kiosk.sh). Sets
#                       CHROMIUM_JOB (empty when no job came) and
#                       CHROMIUM_LOG, where the session told its steps.

soffice_as_user() {
  local log=$1
  shift
  command -v soffice > /dev/null ||
    cups_fail "soffice is missing (scripts/install-deps.sh installs libreoffice-writer)"
  cups_run_client "$log" "${AS_USER[@]}" soffice -env:UserInstallation="file://$DESKTOP_HOME/libreoffice" \
    --headless "$@"
}

DESKTOP_CLIENTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
CHROMIUM_RUNS=0

chromium_print() {
  local title=$1 answer=${2:--} page session known id ended
  command -v chromium > /dev/null || cups_fail "chromium is missing (scripts/install-deps.sh installs it)"
  [ "$answer" = - ] || command -v xdotool > /dev/null ||
    cups_fail "xdotool is missing (Debian package xdotool): it answers the prompt in Chromium"
  command -v pgrep > /dev/null ||
    cups_fail "pgrep is missing (Debian package procps): it sees Chromium's print service come and go"
  CHROMIUM_RUNS=$((CHROMIUM_RUNS + 1))
  page=$DESKTOP_HOME/page-$CHROMIUM_RUNS.html
  printf '%s\n' "<html><head><title>$title</title></head><body><p>A web page</p>" \
    '<script>window.onload = function () { setTimeout(function () { window.print(); }, 300); };</script>' \
    '</body></html>' > "$page"
  chmod 0644 "$page"
  session=$(user_copy "$DESKTOP_CLIENTS_DIR/chromium-kiosk.sh") || exit 1
  CHROMIUM_LOG=$CUPS_DIR/chromium-$CHROMIUM_RUNS.log
  known=" $(cups_job_states | cut -f1 | tr '\n' ' ') "
  setsid "${AS_USER[@]}" xvfb-run -a -s '-screen 0 1280x1024x24' bash "$session" "$page" "$answer" \
    > "$CHROMIUM_LOG" 2>&1 &
  CUPS_CLIENT_GROUP=$!
  CHROMIUM_JOB=
  # The job reaching cupsd, or the session ending with the print (whatever
  # Chromium sent by then is all it sends), ends the wait.
  while :; do
    kill -0 "$CUPS_CLIENT_GROUP" 2> /dev/null
    ended=$?
    for id in $(cups_job_states | cut -f1); do
      [[ $known == *" $id "* ]] && continue
      [ "$(cups_job_attribute "$id" job-name)" = "$title" ] && CHROMIUM_JOB=$id
    done
    [ -z "$CHROMIUM_JOB" ] && [ "$ended" -eq 0 ] || break
    sleep 0.2
  done
  kill -TERM -- "-$CUPS_CLIENT_GROUP" 2> /dev/null
  wait "$CUPS_CLIENT_GROUP" 2> /dev/null
  CUPS_CLIENT_GROUP=
}
