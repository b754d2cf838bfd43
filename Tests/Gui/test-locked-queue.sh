#!/usr/bin/env bash
# Locked Print from the desktop's other clients, on MF 6200 queues of a
# private cupsd that ask for a PIN and print through joblog to the capture
# backend (locked-queue.sh), as an ordinary user prints. Qt 5's and Qt 6's
# print dialogs and LibreOffice printing headless send the job without a
# word about the PIN (Qt has no field for it: its password prompt is for a
# server that wants a login); Chromium printing without its preview hands
# the job to GTK's print backend, which first asks for it in GTK's
# Authentication prompt. A job sent without a PIN (from Qt, LibreOffice, or
# Chromium's prompt answered with the Password empty) must wait, held with
# the reason cups-held-for-authentication and nothing of it at the printer,
# until joblog-pin, run by the same user with the PIN on standard input,
# releases it; a PIN typed into the prompt prints the job at once. The
# printer (Ghostscript playing a printer of this line) must then receive a
# Locked Print job with that PIN, under the user ID given to joblog-pin (-u)
# or else the login name. A prompt left unanswered closes by itself when
# Chromium ends its print service, and its job is lost: nothing reaches
# cupsd.
#
#   test-locked-queue.sh QT-PRINT-DIALOG QT6-PRINT-DIALOG
source "$(dirname "$0")/../Cups/cups-test.sh"
source "$here/ordinary-user.sh"
source "$here/job-checks.sh"
source "$here/desktop-clients.sh"
declare -A qt_program=([qt]=${1:?the qt-print-dialog program}
  [qt6]=${2:?the qt6-print-dialog program})

require_xvfb
source "$here/../Cups/locked-queue.sh"
locked_queue_start pin-only
user_setup
user=$DESKTOP_USER
for client in "${!qt_program[@]}"; do
  qt_program[$client]=$(user_copy "${qt_program[$client]}") || exit 1
done
USER_PIN=$(user_copy "$JOBLOG_PIN") || exit 1

# Name | client | document title | queue ("locked" asks for a user name and
# a password, "pin-only" for the password) | what the user does at the
# client's prompt for the PIN ("-" it shows none; else as chromium-kiosk.sh,
# "pin" typing the PIN) | the user ID given to joblog-pin with -u ("-"
# none; "never": the job brings its PIN and is not held) | the PIN | the
# user ID the printer receives.
cases=(
  "qt|qt|Qt report|locked|-|alice|4711|alice"
  "qt6|qt6|Qt 6 report|locked|-|bob|13572468|bob"
  "libreoffice|libreoffice|minutes.txt|pin-only|-|-|97531|$user"
  "chromium, the PIN left for later|chromium|Web page|locked|ok|carol|24681357|carol"
  "chromium, the PIN in the prompt|chromium|Web receipt|locked|pin|never|1357|$user"
)

# The user prints the case's document from its client.
print_from() {
  local name client title queue answer pin
  IFS='|' read -r name client title queue answer _ pin _ <<< "$1"
  case $client in
    qt | qt6)
      cups_run_client "$CUPS_DIR/$client.log" "${AS_USER[@]}" xvfb-run -a -s '-screen 0 1280x1024x24' \
        env QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 "${qt_program[$client]}" --queue "$queue" \
        --case "$name" "$title" - - ||
        check_fail "$name: the Qt dialog: $(grep FAIL "$CUPS_DIR/$client.log")"
      ;;
    libreoffice)
      printf 'Minutes of the meeting\n' | as_user tee "$DESKTOP_HOME/$title" > /dev/null
      soffice_as_user "$CUPS_DIR/soffice.log" --pt "$queue" "$DESKTOP_HOME/$title" ||
        check_fail "$name: soffice --pt $queue fails: $(cat "$CUPS_DIR/soffice.log")"
      ;;
    chromium)
      as_user lpoptions -d "$queue" > /dev/null || cups_fail "lpoptions cannot make $queue the default"
      [ "$answer" != pin ] || answer=pin:$pin
      chromium_print "$title" "$answer"
      sed "s/^/$name: /" "$CHROMIUM_LOG" | grep -e ': prompt: ' -e 'FAIL'
      grep -q "^prompt: answered" "$CHROMIUM_LOG" || check_fail "$name: the prompt was not answered"
      ;;
  esac
}

earliest=$(minute_in "")
for row in "${cases[@]}"; do
  print_from "$row"
done
jobs_titled

# Each job that came without its PIN waits for it, and the printer has
# received nothing of it.
held=() expected_list=()
for row in "${cases[@]}"; do
  IFS='|' read -r name _ title queue _ user_id _ <<< "$row"
  id=${JOB_OF[$title]:-}
  [ -n "$id" ] || cups_fail "$name: no job \"$title\" reached cupsd"
  [ "$user_id" != never ] || continue
  held+=("$id")
  expected_list+=("$queue-$id $title")
done
cups_wait_held "${held[@]}"
for row in "${cases[@]}"; do
  IFS='|' read -r name _ title queue _ user_id _ <<< "$row"
  [ "$user_id" != never ] || continue
  id=${JOB_OF[$title]}
  check_eq "$name: why job $id waits" cups-held-for-authentication "$(cups_job_attribute "$id" job-state-reasons)"
  [ ! -e "$(captured "$queue" "$id")" ] && [ ! -e "$(auth_file "$queue" "$id")" ] ||
    check_fail "$name: job $id reached the printer before its PIN"
done
echo "lpstat -o as $user, while the jobs wait:"
as_user lpstat -o
check_eq "joblog-pin as $user: the jobs that wait" "$(printf '%s\n' "${expected_list[@]}" | sort)" \
  "$(as_user "$USER_PIN" | sort)"

# The same user gives each its PIN.
for row in "${cases[@]}"; do
  IFS='|' read -r name _ title _ _ user_id pin _ <<< "$row"
  [ "$user_id" != never ] || continue
  args=()
  [ "$user_id" = - ] || args=(-u "$user_id")
  give_pin --as-user "${JOB_OF[$title]}" "$pin" "${args[@]}"
done
cups_wait_jobs "${JOB_OF[@]}"
latest=$(minute_in "")

check_case() {
  local name title queue pin user_id
  IFS='|' read -r name _ title queue _ _ pin user_id <<< "$1"
  check_locked_print "$name" "$queue" "${JOB_OF[$title]}" "$user_id" "$pin" "$earliest" "$latest"
}
check_each check_case "${cases[@]}"

# Chromium's prompt left unanswered.
name="chromium, the prompt left unanswered"
as_user lpoptions -d locked > /dev/null || cups_fail "lpoptions cannot make locked the default"
chromium_print "Web draft" ignore
sed "s/^/$name: /" "$CHROMIUM_LOG" | grep -e ': prompt: ' -e 'FAIL'
grep -q '^prompt: closed by itself' "$CHROMIUM_LOG" || check_fail "$name: the prompt did not close"
check_eq "$name: the job that reached cupsd" "" "$CHROMIUM_JOB"

checks_done
