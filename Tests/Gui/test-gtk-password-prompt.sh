#!/usr/bin/env bash
# GTK's password prompt on a queue that asks the person who prints for a
# secret (lpadmin -o auth-info-required=...), as a desktop user meets it on
# MF 6200 queues of a private cupsd. The user prints with the Job Log
# section untouched; once the dialog closes, GTK asks "Authentication is
# required to print document “TITLE” on printer QUEUE" with a masked
# Password field, and a Username field holding the login name where the
# queue asks for both. OK sends what was typed with the job (auth-info),
# which cupsd hands the job's filters and backend as AUTH_PASSWORD (and
# AUTH_USERNAME): the printer must receive a Locked Print job with that PIN
# under the user name. Cancel sends no job at all.
#
#   test-gtk-password-prompt.sh GTK-PRINT-DIALOG TOOLKIT
#
# TOOLKIT (gtk, gtk4) names the screenshots, kept in
# $JOBLOG_ARTIFACTS/screenshots as TOOLKIT-*-prompt.png; with
# JOBLOG_UPDATE_SCREENSHOT=1 the prompt of the queue that asks for a
# password alone replaces the clients' guide's picture, Tests/Gui/TOOLKIT-password-prompt.png.
source "$(dirname "$0")/../Cups/cups-test.sh"
source "$here/ordinary-user.sh"
source "$here/job-checks.sh"
program=${1:?the gtk-print-dialog program}
toolkit=${2:?gtk or gtk4, which names the screenshots}
: "${JOBLOG_ARTIFACTS:?where the screenshots go}"

require_xvfb
source "$here/../Cups/locked-queue.sh"
# Locked queues as the administrator's guide sets them up, printing through
# joblog to a backend that writes down what cupsd told the job of the
# secret, and what each asks for; the user's dialog reaches the scheduler
# through its socket.
CUPS_CONF_LINES=$(pin_queue_conf_lines) cups_start "$JOBLOG_FILTER"
CUPS_USER_SERVER=$CUPS_SOCKET
declare -A asks=([office]=password [office-user]=username,password)
cups_add_backend "$JOBLOG_BACKEND" joblog 0700
cups_add_backend "$CUPS_HARNESS_DIR/capture-auth" capture-auth
for queue in "${!asks[@]}"; do
  add_pin_queue "$queue" "joblog:capture-auth:$CUPS_OUT" "${asks[$queue]}"
done
user_setup
user=$DESKTOP_USER

# Document title | queue | the user name typed ("-" keeps the login name
# GTK fills in) | the password typed | the button pressed | the user name
# the job then carries ("-" none: the queue asks for none).
cases=(
  "report|office|-|1357|OK|-"
  "minutes|office-user|-|2468|OK|$user"
  "budget|office-user|alice|97531|OK|alice"
  "letter|office|-|8642|Cancel|-"
)

user_screenshots "$toolkit-*-prompt.png"
program=$(user_copy "$program") || exit 1
sample=$(user_copy "$SAMPLE_PS") || exit 1

args=()
for row in "${cases[@]}"; do
  IFS='|' read -r title queue typed_user password button _ <<< "$row"
  args+=(--case "$title" "$queue" yes 4-8 "Normal Print" - - -
    --prompt "${asks[$queue]}" "$typed_user" "$password" "$button")
done
earliest=$(minute_in "")
# GTK 4 draws with cairo (test-gtk-dialog.sh says why).
cups_run_client "$CUPS_DIR/dialogs.log" "${AS_USER[@]}" xvfb-run -a -s '-screen 0 1280x1024x24' \
  env NO_AT_BRIDGE=1 GSK_RENDERER=cairo "$program" --language en --document "$sample" \
  --screenshots "$USER_SHOTS" --login "$user" "${args[@]}"
status=$?
keep_user_screenshots "$toolkit-"
# Less the complaints about the desktop services a test machine lacks.
grep -v -e 'D-Bus' -e 'dbus' -e 'colord' -e 'transient parent' -e '^$' "$CUPS_DIR/dialogs.log"
[ "$status" -eq 0 ] || check_fail "the $toolkit dialogs (status $status): see the FAIL lines above"

jobs_by_title
latest=$(minute_in "")

# The job of an answered prompt: its owner, what the wrapped backend was
# told of the secret (nothing: the PIN is the filter's), and what the
# printer receives (the PIN and the user name typed in the prompt).
check_case() {
  local title queue typed_user password button job_user
  IFS='|' read -r title queue typed_user password button job_user <<< "$1"
  [ "$button" != Cancel ] || return # it has no job: see below
  titled_job "$title" "$title" || return
  local id=$JOB_ID
  check_eq "$title: the job's owner" "$user" "$(cups_job_attribute "$id" job-originating-user-name)"
  # Held under the user name of the prompt, or else the login name.
  local held_as=$job_user
  [ "$job_user" != - ] || held_as=$user
  check_locked_print "$title" "$queue" "$id" "$held_as" "$password" "$earliest" "$latest"
  check_eq "$title: what the wrapped backend was told of the secret" \
    "AUTH_INFO_REQUIRED=${asks[$queue]}" "$(grep '^AUTH_' "$(auth_file "$queue" "$id")" 2> /dev/null)"
}
check_each check_case "${cases[@]}"

# No job reached the scheduler but those of the prompts answered with OK.
declare -A answered=()
for row in "${cases[@]}"; do
  IFS='|' read -r title _ _ _ button _ <<< "$row"
  [ "$button" = Cancel ] || answered[$title]=1
  shot=$SHOTS/$toolkit-$title-prompt.png
  [ -s "$shot" ] || check_fail "no screenshot $shot"
done
for title in "${!JOB_OF[@]}"; do
  [ -n "${answered[$title]:-}" ] || check_fail "a job \"$title\" reached cupsd"
done

if [ -n "${JOBLOG_UPDATE_SCREENSHOT:-}" ]; then
  cp "$SHOTS/$toolkit-report-prompt.png" "$JOBLOG_SOURCE/Tests/Gui/$toolkit-password-prompt.png" &&
    echo "updated $JOBLOG_SOURCE/Tests/Gui/$toolkit-password-prompt.png"
fi

checks_done
