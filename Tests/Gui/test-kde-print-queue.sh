#!/usr/bin/env bash
# KDE's print queue window (kde-print-queue, of Debian's print-manager) on
# MF 6200 queues of a private cupsd that ask for the PIN (locked-queue.sh:
# "locked" asks for a user name and password, "pin-only" for the password),
# as an ordinary user meets it: the user prints with lp, so every job waits
# for its PIN, and opens the window of each queue in a KDE session of its
# own under Xvfb. The session has a system bus of its own, on which the
# scheduler's D-Bus notifier tells the print manager what becomes of the
# jobs, as on a desktop. kde-print-queue.py plays the user through the
# accessibility bus:
# - a waiting job shows as "On hold" with no status message; selecting it
#   offers Cancel and Resume, and its context menu Authenticate (a job held
#   for another reason gets no Authenticate);
# - Authenticate opens KDE's "Authentication Dialog" ("Enter credentials to
#   print from QUEUE", Username, Password); OK releases the job with what
#   was typed, and the printer (Ghostscript playing a printer of this line)
#   must receive a Locked Print job with that PIN under the user name (on
#   "pin-only" under the login name: KDE sends only what the queue asks
#   for); the dialog of the next job, on any queue, opens with the user
#   name and PIN of the last OK, and names the queue it named when they were
#   typed first; Cancel leaves the job waiting and forgets them, and for
#   some seconds after it Authenticate asks nothing;
# - Resume runs the job again, and joblog holds it again for its PIN;
# - after a restart of the scheduler a waiting job stays held, its reason
#   job-hold-until-specified; the window still offers Authenticate, which
#   prints it, and Resume, after which it waits for its PIN as before.
# Screenshots go to $JOBLOG_ARTIFACTS/screenshots as kde-*.png.
source "$(dirname "$0")/../Cups/cups-test.sh"
source "$here/ordinary-user.sh"
source "$here/desktop-session.sh"
source "$here/job-checks.sh"
: "${JOBLOG_ARTIFACTS:?where the screenshots go}"

require_xvfb
command -v kde-print-queue > /dev/null ||
  cups_fail "kde-print-queue is missing (scripts/install-deps.sh installs print-manager)"
for tool in dbus-run-session dbus-daemon xdotool; do
  command -v "$tool" > /dev/null || cups_fail "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -x /usr/libexec/at-spi-bus-launcher ] ||
  cups_fail "the accessibility bus is missing (scripts/install-deps.sh installs at-spi2-core)"
require_atspi_python

CUPS_SYSTEM_BUS=Yes
source "$here/../Cups/locked-queue.sh"
locked_queue_start pin-only
user_setup
user=$DESKTOP_USER
sample=$(user_copy "$SAMPLE_PS") || exit 1
driver=$(user_copy_driver "$here/kde-print-queue.py") || exit 1
user_screenshots "kde-*.png"

# The KDE session: kde_start QUEUE... opens the queues' windows; kde
# COMMAND... runs kde-print-queue.py there, its lines on standard output (a
# FAIL line fails the check WHAT); desktop_session_stop ends the session
# and waits until every process of it (Xvfb, the buses, kiod,
# kde-print-queue) has gone.
kde_start() {
  desktop_session_start "$here/kde-session.sh" QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 -- "$@"
}

kde() {
  as_user env "${SESSION_ENV[@]}" /usr/bin/python3 "$driver" "$@"
}

trap 'desktop_session_stop; cups_stop' EXIT

# kde_check WHAT COMMAND...: runs the command, shows its lines prefixed with
# WHAT, and leaves them in KDE_SAID; a FAIL line fails the check.
kde_check() {
  local what=$1
  shift
  KDE_SAID=$(kde "$@" 2>> "$CUPS_DIR/kde-driver.log")
  [ -z "$KDE_SAID" ] || sed "s/^/$what: /" <<< "$KDE_SAID"
  ! grep -q '^FAIL' <<< "$KDE_SAID" || check_fail "$what: $(grep '^FAIL' <<< "$KDE_SAID")"
}

said() {
  sed -n "s/^$1: //p" <<< "$KDE_SAID"
}

# times_held TITLE: how often the current scheduler has held the job for its
# PIN. CUPS 2.4.10 (Debian 13) names the backend in the line.
times_held() {
  grep -cE "\[Job ${JOB_OF[$1]}\] Backend ([^ ]+ )?returned status 2 \(authentication required\)" \
    "$CUPS_DIR/log/error_log"
}

wait_times_held() {
  local title=$1 times=$2 deadline=$((SECONDS + 60))
  until [ "$(times_held "$title")" -ge "$times" ]; do
    [ "$SECONDS" -lt "$deadline" ] || cups_fail "$title was not held for its PIN again"
    sleep 0.2
  done
  cups_wait_held "${JOB_OF[$title]}"
}

# Job title | queue | lp options. Each job waits for its PIN but the last,
# which is held until the user releases it.
prints=(
  "Q3 report|locked|"
  "minutes|locked|"
  "budget|pin-only|"
  "draft|locked|"
  "letter|locked|"
  "memo|locked|"
  "on hold|locked|-H indefinite"
)
earliest=$(minute_in "")
declare -A JOB_OF
for row in "${prints[@]}"; do
  IFS='|' read -r title queue options <<< "$row"
  # shellcheck disable=SC2086 # the options are words
  JOB_OF[$title]=$(user_print "$queue" "$sample" -t "$title" $options) || exit 1
done
cups_wait_held "${JOB_OF[@]}"

kde_start locked pin-only

# What the window shows of each waiting job.
for queue in locked pin-only; do
  expected=()
  for row in "${prints[@]}"; do
    IFS='|' read -r title job_queue _ <<< "$row"
    [ "$job_queue" = "$queue" ] && expected+=("$title|On hold|") && last=$title
  done
  kde_check "$queue's window" wait "$queue" "$last" "On hold"
  kde_check "$queue's window" jobs "$queue"
  check_eq "$queue's window: each job's state and status message" \
    "$(printf '%s\n' "${expected[@]}" | sort)" "$(said job | sort)"
done
kde_check "the window" shot "$USER_SHOTS/kde-queue.png"

# Job | the buttons selecting it enables | its context menu (Qt opens no
# empty one).
job_actions=(
  "Q3 report|Cancel Resume|Authenticate"
  "on hold|Cancel Resume|"
)
check_actions() {
  local title buttons menu
  IFS='|' read -r title buttons menu <<< "$1"
  kde_check "$title" actions locked "$title"
  check_eq "$title: the buttons" "$buttons" "$(said buttons)"
  check_eq "$title: the context menu" "$menu" "$(said menu)"
}
for row in "${job_actions[@]}"; do check_actions "$row"; done

# Resume: the job runs again, and joblog holds it again for its PIN.
kde_check "memo" press locked memo Resume
wait_times_held memo 2
check_eq "memo, resumed: why it waits" cups-held-for-authentication \
  "$(cups_job_attribute "${JOB_OF[memo]}" job-state-reasons)"

# Authenticate, in this order: KDE keeps the user name and PIN of the last
# OK for the session, and with them the queue its dialog named when they
# were first typed; a Cancel forgets them, and for some seconds after it
# Authenticate asks nothing (print-manager logs "queryAuthInfo error code").
# Name | job | queue | the tries: "asked" the first asks, "refused" it asks
# nothing, "retried" Authenticate again until it asks | the queue the dialog
# names | what it opens with: user name and length of the PIN, as
# USER/LENGTH | user name typed | PIN typed ("-" keeps the field) | button |
# the user ID and PIN the printer receives ("-": none, the job still waits).
authenticated=()
authenticate_case() {
  local name title queue tries named opens typed_user typed_pin button user_id pin id slug
  IFS='|' read -r name title queue tries named opens typed_user typed_pin button user_id pin <<< "$1"
  id=${JOB_OF[$title]} slug=kde-${title// /-}
  local refusals started=$SECONDS deadline=$((SECONDS + 60)) try=0
  while :; do
    refusals=$(kde_refusals)
    kde_check "$name" menu "$queue" "$title" Authenticate "$USER_SHOTS/$slug-menu.png"
    kde_asks_or_refuses "$refusals"
    try=$((try + 1))
    [ "$KDE_ASKS" = no ] && [ "$tries" = retried ] && [ "$SECONDS" -lt "$deadline" ] || break
  done
  [ "$tries" != retried ] || echo "$name: asked at try $try, $((SECONDS - started)) s after the first"
  case $tries:$KDE_ASKS in
    asked:yes | retried:yes) ;;
    refused:no) check_eq "$name: how often $title was held for its PIN" 1 "$(times_held "$title")" ;;
    *) check_fail "$name: Authenticate on $title: a dialog shown: $KDE_ASKS (tries: $tries)" ;;
  esac
  if [ "$KDE_ASKS" = yes ]; then
    kde_check "$name" answer "$typed_user" "$typed_pin" "$button" "$USER_SHOTS/$slug-prompt.png"
    check_eq "$name: the dialog" "Authentication Dialog
Enter credentials to print from $named
Username:
Password:" "$(said title; said text)"
    check_eq "$name: what the dialog opens with" "$opens" "$(said filled)"
  fi
  if [ "$user_id" = - ]; then
    check_eq "$name: the job" "pending-held cups-held-for-authentication" \
      "$(cups_job_state "$id") $(cups_job_attribute "$id" job-state-reasons)"
    [ ! -e "$(captured "$queue" "$id")" ] || check_fail "$name: job $id reached the printer"
  else
    kde_check "$name" wait "$queue" "$title" -
    authenticated+=("$1")
  fi
}

# How often KDE refused to ask so far.
kde_refusals() {
  grep -c 'queryAuthInfo error code' "$SESSION_LOG"
}

# kde_asks_or_refuses REFUSALS: waits until a dialog asks for credentials
# (KDE_ASKS=yes) or KDE has refused more often than REFUSALS (no).
kde_asks_or_refuses() {
  local deadline=$((SECONDS + 60))
  KDE_ASKS="neither in 60 s"
  while [ "$SECONDS" -lt "$deadline" ]; do
    if [ "$(kde asks 2>> "$CUPS_DIR/kde-driver.log")" = "asks: yes" ]; then
      KDE_ASKS=yes
      return
    fi
    [ "$(kde_refusals)" -le "$1" ] || { KDE_ASKS=no; return; }
    sleep 0.2
  done
}

before_restart=(
  "a queue that asks for the PIN alone|budget|pin-only|asked|pin-only|/0|bob|97531|OK|$user|97531"
  "the next job, on another queue|Q3 report|locked|asked|pin-only|bob/5|alice|4711|OK|alice|4711"
  "the next job|minutes|locked|asked|pin-only|alice/4|-|-|OK|alice|4711"
  "Cancel|draft|locked|asked|pin-only|alice/4|-|-|Cancel|-|-"
  "Authenticate at once after a Cancel|letter|locked|refused|-|-|-|-|-|-|-"
  "Authenticate again after a Cancel|letter|locked|retried|locked|/0|carol|8642|OK|carol|8642"
)
for row in "${before_restart[@]}"; do authenticate_case "$row"; done
# Cancel sent nothing: the job has not run again.
check_eq "Cancel: how often draft was held for its PIN" 1 "$(times_held draft)"

# A restart: the waiting jobs stay held, for another reason, and the
# window follows the new scheduler (a job printed after it shows up).
cups_restart
for title in draft memo "on hold"; do
  check_eq "$title, after a restart: why it is held" job-hold-until-specified \
    "$(cups_job_attribute "${JOB_OF[$title]}" job-state-reasons)"
done
for title in draft memo; do
  check_eq "$title, after a restart: job-hold-until" auth-info-required \
    "$(cups_job_attribute "${JOB_OF[$title]}" job-hold-until)"
done
JOB_OF[after restart]=$(user_print locked "$sample" -t "after restart") || exit 1
cups_wait_held "${JOB_OF[after restart]}"
kde_check "after a restart" wait locked "after restart" "On hold"
kde_check "after a restart" jobs locked
check_eq "after a restart: the window" "after restart|On hold|
draft|On hold|
memo|On hold|
on hold|On hold|" "$(said job | sort)"
kde_check "after a restart" shot "$USER_SHOTS/kde-queue-after-restart.png"
job_actions=(
  "memo|Cancel Resume|Authenticate"
  "draft|Cancel Resume|Authenticate"
)
for row in "${job_actions[@]}"; do check_actions "$row"; done

authenticate_case "Authenticate after a restart|memo|locked|asked|locked|carol/4|dave|1357|OK|dave|1357"
# Resume after a restart: joblog holds the job for its PIN again (and not
# before: neither the Cancel nor the restart ran it).
check_eq "draft, after a restart: how often it was held for its PIN" 0 "$(times_held draft)"
kde_check "draft, after a restart" press locked draft Resume
wait_times_held draft 1
check_eq "draft, resumed after a restart: why it waits" cups-held-for-authentication \
  "$(cups_job_attribute "${JOB_OF[draft]}" job-state-reasons)"
authenticate_case "Resume, then Authenticate after a restart|draft|locked|asked|locked|dave/4|-|-|OK|dave|1357"

keep_user_screenshots
desktop_session_stop
! grep '^FAIL' "$SESSION_LOG" || check_fail "the KDE session: see its FAIL lines above"

ids=()
for row in "${authenticated[@]}"; do
  IFS='|' read -r _ title _ <<< "$row"
  ids+=("${JOB_OF[$title]}")
done
cups_wait_jobs "${ids[@]}"
latest=$(minute_in "")
check_case() {
  local name title queue user_id pin
  IFS='|' read -r name title queue _ _ _ _ _ _ user_id pin <<< "$1"
  check_locked_print "$name" "$queue" "${JOB_OF[$title]}" "$user_id" "$pin" "$earliest" "$latest"
}
check_each check_case "${authenticated[@]}"

for shot in kde-queue kde-queue-after-restart kde-budget-menu kde-budget-prompt kde-letter-prompt; do
  [ -s "$SHOTS/$shot.png" ] || check_fail "no screenshot $SHOTS/$shot.png"
done

checks_done
