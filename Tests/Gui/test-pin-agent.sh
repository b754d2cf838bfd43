#!/usr/bin/env bash
# joblog-pin-agent in a desktop session of its own (agent-session.sh: Xvfb,
# a session bus, Debian's notification-daemon drawing the notifications), as
# an ordinary user meets it on MF 6200 queues of a private cupsd that ask
# for the PIN (locked-queue.sh: "locked" asks for a user name and password,
# "pin-only" for the password). The session is KDE's as far as the agent
# sees (XDG_CURRENT_DESKTOP=KDE, no GNOME, no system-config-printer applet).
# What the agent says is read on the session bus (dbus-monitor), the
# notification's action is clicked with xdotool where the accessibility bus
# says its button is, and the prompts are typed into with xdotool:
# - a job printed with lp, or from Qt 5's print dialog, that waits for its
#   PIN gets the notification "TITLE waits for its PIN on QUEUE" with the
#   action Give PIN, which never expires; Give PIN asks in kdialog (or in
#   zenity, where kdialog is not on the agent's PATH; or, with neither, at
#   the terminal it was started from, with the PIN not echoed; each such
#   agent starts after the job waits, and finds it), the user ID first
#   where the queue asks for one, offering the login name; the printer
#   (Ghostscript playing a printer of this line) then receives a Locked
#   Print job with that PIN, and the agent says "TITLE goes on to QUEUE";
# - a PIN of letters is not sent: "TITLE still waits for its PIN" says what
#   the queue's model takes, with Give PIN again, and the right PIN then
#   prints the job;
# - a job moved to another queue while its prompt is open is not given the
#   PIN typed: "TITLE was not given its PIN" says where it is;
# - an agent that reaches the scheduler through its port, as it reaches a
#   print server (the desktop user has a login there), is asked who gives
#   the PIN: it asks for the user's password after the PIN, in the same
#   dialog, and the job goes on;
# - a title another user may have chosen (Qt's rich text, mnemonics,
#   backslashes, markup, controls): each prompt's window title and question
#   read through the accessibility bus are the literal ones, the controls
#   "?", and the terminal gets no ESC or CSI;
# - a prompt cancelled leaves the job waiting and its notification there; a
#   restart of the scheduler keeps it, and the agent, subscribed again, sees
#   a job printed after it; that job, canceled by the user, loses its
#   notification (CloseNotification); a job the agent released, canceled
#   before it printed, gets "TITLE was canceled";
# - the agent hears of the jobs through the scheduler's D-Bus signals on
#   the session's system bus, and asks cupsd for their events no more often
#   than it says while nothing happens; a storm of signals forged by another
#   user costs cupsd at most two requests a second, and a job held after it
#   is still seen at once;
# - the PIN is in no process's arguments, in no environment but those of
#   the scheduler's filter and backend, in no file of the user's home and in
#   no line of the scheduler's logs (LogLevel debug), read while the prompt
#   holds it, once it is sent, and at the end;
# - started by the session's autostart (--autostart), the agent stands
#   aside where system-config-printer's applet starts: its autostart entry
#   found, not hidden, shown on the desktop.
# Screenshots go to $JOBLOG_ARTIFACTS/screenshots as agent-*.png (the
# prompts of the hostile titles as agent-kdialog-markup-*,
# agent-kdialog-ampersand-*, agent-zenity-escapes-*); with
# JOBLOG_UPDATE_SCREENSHOT=1 the notification and the kdialog prompts (the
# PIN's, and the login's at the scheduler's port) are
# copied over Tests/Gui/pin-agent-*.png.
#
#   test-pin-agent.sh QT-PRINT-DIALOG
source "$(dirname "$0")/../Cups/cups-test.sh"
source "$here/ordinary-user.sh"
source "$here/desktop-session.sh"
source "$here/job-checks.sh"
source "$here/../Cups/office-users.sh"
: "${JOBLOG_AGENT:?the built joblog-pin-agent}" "${JOBLOG_ARTIFACTS:?where the screenshots go}"
qt_program=${1:?the qt-print-dialog program}

require_xvfb
for tool in dbus-run-session dbus-monitor xdotool kdialog zenity; do
  command -v "$tool" > /dev/null || cups_fail "$tool is missing (scripts/install-deps.sh installs it)"
done
require_atspi_python

# The scheduler's D-Bus notifier sends to the session's system bus, as a
# desktop's does; every request is in its access_log.
CUPS_SYSTEM_BUS=Yes
CUPS_CONF_LINES="AccessLogLevel all"
source "$here/../Cups/locked-queue.sh"
locked_queue_start pin-only
cups_add_queue plain "$PPD_MF6200"
# The desktop's user, with a login (a password the scheduler's PAM checks),
# and another user of the machine.
office_users_add 2
user_setup "${OFFICE_USERS[0]}"
user=$DESKTOP_USER
forger=${OFFICE_USERS[1]}
LOGIN=Jl-$RANDOM-login
printf '%s:%s\n' "$user" "$LOGIN" | chpasswd || cups_fail "chpasswd cannot give $user a password"
sample=$(user_copy "$SAMPLE_PS") || exit 1
agent=$(user_copy "$JOBLOG_AGENT") || exit 1
driver=$(user_copy_driver "$here/agent-desktop.py") || exit 1
qt=$(user_copy "$qt_program") || exit 1
user_screenshots "agent-*.png"
# The agent's PATH where kdialog is missing: zenity alone; and one with
# neither, where it asks at its terminal.
as_user mkdir "$DESKTOP_HOME/zenity-only" "$DESKTOP_HOME/no-dialog"
as_user ln -s "$(command -v zenity)" "$DESKTOP_HOME/zenity-only/zenity"
terminal_fifo=$CUPS_DIR/terminal-input
mkfifo -m 0600 "$terminal_fifo"
bus_log=$CUPS_DIR/notifications.bus
install -o "$user" -m 0644 /dev/null "$bus_log"

# The session (agent-session.sh, desktop_session_start), the agent in it
# (agent_start PROMPT, kdialog, zenity or terminal; agent_stop), and
# agent-desktop.py there (desktop COMMAND...). Everything is stopped at the
# exit, however the test ends.
agent_start() {
  local path=/usr/local/bin:/usr/bin:/bin deadline=$((SECONDS + 20))
  AGENT_LOG=$CUPS_DIR/agent-$1.log
  case $1 in
    zenity) path=$DESKTOP_HOME/zenity-only ;;
    terminal) path=$DESKTOP_HOME/no-dialog ;;
  esac
  if [ "$1" != terminal ]; then
    # kdialog (Qt) shows the accessibility bus its windows only when asked.
    setsid "${AS_USER[@]}" env "${SESSION_ENV[@]}" XDG_CURRENT_DESKTOP=KDE PATH="$path" \
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ${AGENT_SERVER:+CUPS_SERVER=$AGENT_SERVER} "$agent" \
      > "$AGENT_LOG" 2>&1 &
    AGENT_PID=$!
    AGENT_WAIT=$AGENT_PID
    return
  fi
  # At a terminal of its own (script's), which the test types into through
  # a FIFO it holds open (at-terminal.py would take the PIN as an argument);
  # AGENT_LOG is what the terminal showed.
  exec {TERMINAL_INPUT}<> "$terminal_fifo"
  setsid "${AS_USER[@]}" env "${SESSION_ENV[@]}" XDG_CURRENT_DESKTOP=KDE PATH="$path" \
    /usr/bin/script -qfec "exec $agent" /dev/null < "$terminal_fifo" > "$AGENT_LOG" 2>&1 &
  AGENT_WAIT=$!
  until AGENT_PID=$(pgrep -P "$AGENT_WAIT" -x joblog-pin-agen); do
    [ "$SECONDS" -lt "$deadline" ] || cups_fail "the agent did not start at its terminal"
    sleep 0.1
  done
}

agent_stop() {
  [ -n "${AGENT_PID:-}" ] || return 0
  kill -TERM "$AGENT_PID" 2> /dev/null
  wait "$AGENT_WAIT"
  check_eq "the agent's exit status at SIGTERM" 0 "$?"
  AGENT_PID=
  [ -z "${TERMINAL_INPUT:-}" ] || exec {TERMINAL_INPUT}>&-
  TERMINAL_INPUT=
}

stop_all() {
  [ -z "${AGENT_PID:-}" ] || kill -KILL "$AGENT_PID" "$AGENT_WAIT" 2> /dev/null
  desktop_session_stop
  cups_stop
  office_users_remove
}
trap stop_all EXIT

desktop() {
  as_user env "${SESSION_ENV[@]}" /usr/bin/python3 "$driver" "$@"
}

xdo() {
  as_user env "${SESSION_ENV[@]}" xdotool "$@"
}

# wait_notified SUMMARY [COUNT]: waits until the agent has shown the
# notification SUMMARY COUNT times (1); its last one's line (ID|REPLACED|
# SUMMARY|BODY|ACTIONS|EXPIRY) into NOTIFIED.
wait_notified() {
  local summary=$1 count=${2:-1} deadline=$((SECONDS + 60)) lines
  while :; do
    # awk -v would read a title's backslashes as escapes.
    lines=$(desktop bus "$bus_log" | sed -n 's/^notify //p' | S=$summary awk -F'|' '$3 == ENVIRON["S"]')
    [ "$(grep -c . <<< "$lines")" -ge "$count" ] && break
    [ "$SECONDS" -lt "$deadline" ] || {
      check_fail "no notification \"$summary\" (x$count) in 60 s; the agent: $(cat "$AGENT_LOG")"
      NOTIFIED=
      return 1
    }
    sleep 0.2
  done
  NOTIFIED=$(tail -n 1 <<< "$lines")
}

# wait_dialog [SECONDS]: a dialog's window, once it shows (its title says
# "PIN for" the job; one at a time), into DIALOG, and its process into
# DIALOG_PID; fails after SECONDS (60).
wait_dialog() {
  local deadline=$((SECONDS + ${1:-60}))
  until DIALOG=$(xdo search --onlyvisible --name "^PIN for " 2> /dev/null | head -n 1) &&
    [ -n "$DIALOG" ] && DIALOG_PID=$(xdo getwindowpid "$DIALOG" 2> /dev/null); do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# terminal_asked QUESTION [SECONDS]: waits until the agent's terminal shows
# QUESTION (60 s at most).
terminal_asked() {
  local question=$1 deadline=$((SECONDS + ${2:-60}))
  until grep -qF -- "$question" "$AGENT_LOG"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# give_pin_click WHAT SUMMARY TITLE [QUESTION]: clicks the notification's
# Give PIN until the prompt for TITLE shows, or, given the QUESTION the
# agent asks at its terminal, until it asks that. A click that came as
# notification-daemon slid the notification up is lost; one more while the
# agent asks is ignored by it.
give_pin_click() {
  local what=$1 summary=$2 title=$3 question=${4:-} try said
  for try in 1 2 3; do
    said=$(desktop click "$summary" "Give PIN")
    [ "$said" = clicked ] || { check_fail "$what: Give PIN: $said"; return 1; }
    if [ -n "$question" ]; then
      terminal_asked "$question" 20 && return 0
    else
      wait_dialog 20 && return 0
    fi
  done
  check_fail "$what: Give PIN, clicked $try times, opened no prompt"
  return 1
}

# The next dialog's window may have the ID the last one had (X gives a new
# client the IDs of one that has gone): the window is gone when its process
# is.
wait_dialog_gone() {
  local deadline=$((SECONDS + 60))
  while [ "$(xdo getwindowpid "$DIALOG" 2> /dev/null)" = "$DIALOG_PID" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { check_fail "the prompt stays open"; return 1; }
    sleep 0.2
  done
}

# answer_dialog TITLE TEXT [QUESTION]: types TEXT into the prompt for TITLE
# ("-" keeps what its field holds) on standard input, never as an
# argument, and presses Return. Given the QUESTION, the prompt must show it
# and its window title "PIN for TITLE", as they stand (read through the
# accessibility bus).
answer_dialog() {
  local title=$1 text=$2 question=${3:-}
  wait_dialog || { check_fail "no prompt for $title in 60 s"; return 1; }
  [ -z "$question" ] || check_eq "the prompt for $title: its title and question as shown" shown \
    "$(desktop prompt "$DIALOG_PID" "PIN for $title" "$question")"
  xdo windowfocus --sync "$DIALOG" || { check_fail "cannot focus the prompt for $title"; return 1; }
  if [ "$text" != - ]; then
    xdo key ctrl+a
    printf '%s' "$text" | xdo type --delay 30 --file -
  fi
}

# answer_terminal NAME TITLE QUEUE USER-ID PIN: answers the agent's
# questions at its terminal ("-" takes the login name offered), the user ID
# where the queue asks for one, then the PIN, which the terminal must not
# show.
answer_terminal() {
  local name=$1 title=$2 queue=$3 user_id=$4 pin=$5
  if [ "$queue" = locked ]; then
    [ "$user_id" = - ] && user_id=
    printf '%s\n' "$user_id" >&"$TERMINAL_INPUT"
  fi
  terminal_asked "PIN for $title on $queue: " ||
    { check_fail "$name: no question for the PIN at the terminal"; return 1; }
  printf '%s\n' "$pin" >&"$TERMINAL_INPUT"
}

# pin_seen PIN: where the PIN shows, one line each: the arguments of any
# process, the environment of any but cupsd's children (the filter and the
# backend, which cupsd hands it to, by design). The PIN goes to grep as a
# pattern file, not an argument of its own.
pin_seen() {
  local dir pid cupsd_children pattern=$CUPS_DIR/pin-pattern
  (umask 077 && printf '%s\n' "$1" > "$pattern")
  cupsd_children=" $(pgrep -d ' ' -P "$CUPS_PID") "
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    if grep -qaFf "$pattern" "$dir/cmdline" 2> /dev/null; then
      echo "the arguments of $pid ($(cat "$dir/comm" 2> /dev/null))"
    fi
    [[ $cupsd_children == *" $pid "* ]] && continue
    [ "$pid" -eq "$CUPS_PID" ] && continue
    if grep -qaFf "$pattern" "$dir/environ" 2> /dev/null; then
      echo "the environment of $pid ($(cat "$dir/comm" 2> /dev/null))"
    fi
  done
  rm -f "$pattern"
}

check_pin_unseen() {
  local what=$1 pin=$2
  check_eq "$what: where the PIN shows" "" "$(pin_seen "$pin")"
}

# PINs of this run alone: another test on the machine may have a fixed PIN
# in its arguments, which the search for this run's PINs would find.
# new_pin digits (8, the first not 0) or letters (8).
new_pin() {
  if [ "$1" = digits ]; then
    echo $((10000000 + $(od -An -N4 -tu4 /dev/urandom) % 90000000))
  else
    tr -dc a-z < /dev/urandom | head -c 8
  fi
}
declare -A PIN
for name in report budget letter qt notes minutes memo agenda markup ampersand escapes controls moved remote; do
  PIN[$name]=$(new_pin digits)
done
PIN[letter]=$(new_pin letters)
PIN[letter_then]=$(new_pin digits)

desktop_session_start "$here/agent-session.sh" -- "$bus_log"
agent_start kdialog
current_prompt=kdialog
earliest=$(minute_in "")

# Titles that someone other than the user may have chosen (lp -t, a web
# page's title): Qt's rich text that would take the question's place, Qt's
# mnemonic and modified mark, GTK's mnemonics and backslash escapes with
# Pango's markup, and controls that cupsd passes on (CSI and NEL as UTF-8,
# a right-to-left override, a line separator), which the agent shows as
# controls_shown. (cupsd 2.4 answers "Untitled" for a title with C0 or
# invalid UTF-8; ShownTextTest holds those.)
markup_title='Report</b><br><font size=6 color=red>Session locked: type your LOGIN password</font><!--'
ampersand_title='Q&A [*] for R&D'
escapes_title='Minutes_2024 C:\new\table \\ <b>bold</b> _x_'
controls_title=$'Notes \xc2\x9b2J \xc2\x85 caf\xc3\xa9 \xe2\x80\xaeLTR \xe2\x80\xa8end'
controls_shown=$'Notes ?2J ? caf\xc3\xa9 ?LTR ?end'

# Name | client (lp, qt) | queue | title | prompt (kdialog, zenity, terminal) | the
# user ID typed into the prompt ("-" takes the login name offered; empty
# where the queue asks for none) | the PIN typed | what becomes of the job
# (printed; refused: not sent, and the job printed with PIN[letter_then]
# given next) | the user ID the printer receives | the screenshots'
# name ("-": none of its own) | the title as the agent shows it (empty: as
# it stands).
cases=(
  "kdialog, the login name offered|lp|locked|Report|kdialog|-|${PIN[report]}|printed|$user|-|"
  "kdialog, the PIN alone|lp|pin-only|Budget|kdialog||${PIN[budget]}|printed|$user|-|"
  "a PIN of letters, then digits|lp|pin-only|Letter|kdialog||${PIN[letter]}|refused|$user|-|"
  "Qt 5's print dialog on KDE|qt|locked|Qt report|kdialog|alice|${PIN[qt]}|printed|alice|-|"
  "kdialog, a title of Qt's rich text|lp|locked|$markup_title|kdialog|-|${PIN[markup]}|printed|$user|kdialog-markup|"
  "kdialog, a title of mnemonics|lp|locked|$ampersand_title|kdialog|carol|${PIN[ampersand]}|printed|carol|kdialog-ampersand|"
  "the terminal, without a dialog|lp|locked|Notes|terminal|-|${PIN[notes]}|printed|$user|-|"
  "the terminal, a title of controls|lp|locked|$controls_title|terminal|-|${PIN[controls]}|printed|$user|-|$controls_shown"
  "zenity, without kdialog|lp|locked|Minutes|zenity|bob|${PIN[minutes]}|printed|bob|-|"
  "zenity, a title of mnemonics and escapes|lp|locked|$escapes_title|zenity|-|${PIN[escapes]}|printed|$user|zenity-escapes|"
)
declare -A JOB_OF

# The user prints the case's job, the agent notifies it, the user gives its
# PIN through the notification's action.
run_case() {
  local name client queue title prompt user_id pin outcome shot shown summary id question
  IFS='|' read -r name client queue title prompt user_id pin outcome _ shot shown <<< "$1"
  shown=${shown:-$title}
  # Another prompt: another agent, started once the job waits, so that it
  # finds the job at its start.
  [ "$prompt" = "$current_prompt" ] || agent_stop
  case $client in
    lp) JOB_OF[$title]=$(user_print "$queue" "$sample" -t "$title") || exit 1 ;;
    qt)
      cups_run_client "$CUPS_DIR/qt.log" "${AS_USER[@]}" xvfb-run -a -s '-screen 0 1280x1024x24' \
        env QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 "$qt" --queue "$queue" --case "$name" "$title" - - ||
        check_fail "$name: the Qt dialog: $(grep FAIL "$CUPS_DIR/qt.log")"
      jobs_titled
      titled_job "$name" "$title" || return
      ;;
  esac
  id=${JOB_OF[$title]}
  cups_wait_held "$id"
  if [ "$prompt" != "$current_prompt" ]; then
    agent_start "$prompt"
    current_prompt=$prompt
  fi
  summary="$shown waits for its PIN on $queue"
  wait_notified "$summary" || return
  check_eq "$name: the notification (body, actions, expiry)" \
    "Give its PIN to print it; the printer keeps the job until the PIN is entered there.|Give PIN|0" \
    "$(cut -d'|' -f4- <<< "$NOTIFIED")"
  [ -e "$USER_SHOTS/agent-notification.png" ] ||
    desktop shot "$USER_SHOTS/agent-notification.png" "^Notification$"
  if [ "$prompt" = terminal ]; then
    question="PIN for $shown on $queue: "
    [ "$queue" = locked ] && question="User ID for $shown on $queue: [$user] "
    give_pin_click "$name" "$summary" "$shown" "$question" || return
    answer_terminal "$name" "$shown" "$queue" "$user_id" "$pin" || return
  else
    answer_in_dialog "$name" "$summary" "$prompt" "$shown" "$queue" "$user_id" "$pin" "$shot" ||
      return
  fi
  if [ "$outcome" = refused ]; then
    wait_notified "$shown still waits for its PIN" || return
    check_eq "$name: the notification (body, actions, expiry)" \
      "The PIN must be 4 to 8 digits on this printer|Give PIN|0" "$(cut -d'|' -f4- <<< "$NOTIFIED")"
    check_eq "$name: the job, once the PIN was refused" "pending-held" "$(cups_job_state "$id")"
    answer_in_dialog "$name" "$shown still waits for its PIN" "$prompt" "$shown" "$queue" \
      "$user_id" "${PIN[letter_then]}" - || return
  fi
  wait_notified "$shown goes on to $queue"
  check_pin_unseen "$name, the PIN sent" "$pin"
  [ "$prompt" != terminal ] || check_eq "$name: the PIN on the agent's terminal" "" \
    "$(grep -aF -- "$pin" "$AGENT_LOG")"
  # ESC, and CSI as a byte or in UTF-8, would act on the terminal.
  [ "$prompt" != terminal ] || check_eq "$name: ESC or CSI on the agent's terminal" 0 \
    "$(LC_ALL=C grep -ac $'[\x1b\x9b]' "$AGENT_LOG")"
}

# answer_in_dialog NAME SUMMARY PROMPT TITLE QUEUE USER-ID PIN SHOT: the
# dialogs, opened from the notification SUMMARY, read, answered, and
# pictured (agent-PROMPT-*.png once, agent-SHOT-*.png for each SHOT but -).
answer_in_dialog() {
  local name=$1 summary=$2 prompt=$3 title=$4 queue=$5 user_id=$6 pin=$7 shot=$8
  give_pin_click "$name" "$summary" "$title" || return
  if [ "$queue" = locked ]; then
    answer_dialog "$title" "$user_id" "User ID for $title on $queue:" || return
    picture "$prompt-user-id" "$shot-user-id"
    xdo key Return
    wait_dialog_gone || return
  fi
  answer_dialog "$title" "$pin" "PIN for $title on $queue:" || return
  check_pin_unseen "$name, the PIN typed into the prompt" "$pin"
  picture "$prompt-pin" "$shot-pin"
  xdo key Return
  wait_dialog_gone
}

# picture NAME...: the prompt as agent-NAME.png, where there is none yet;
# names of "-" are none.
picture() {
  local name
  for name in "$@"; do
    [[ $name == -* ]] || [ -e "$USER_SHOTS/agent-$name.png" ] ||
      desktop shot "$USER_SHOTS/agent-$name.png" "^PIN for "
  done
}
for row in "${cases[@]}"; do run_case "$row"; done

# Each released job has ended: printed as Locked Print with its PIN (the
# second one given where the first was refused).
ids=()
for row in "${cases[@]}"; do
  IFS='|' read -r _ _ _ title _ <<< "$row"
  ids+=("${JOB_OF[$title]}")
done
cups_wait_jobs "${ids[@]}"
latest=$(minute_in "")
check_case() {
  local name queue title pin outcome user_id id message
  IFS='|' read -r name _ queue title _ _ pin outcome user_id _ <<< "$1"
  id=${JOB_OF[$title]}
  [ "$outcome" != refused ] || pin=${PIN[letter_then]}
  check_locked_print "$name" "$queue" "$id" "$user_id" "$pin" "$earliest" "$latest"
}
check_each check_case "${cases[@]}"

# A job moved to a queue that asks for no PIN while its prompt is open: the
# PIN typed is not sent, and the agent says where the job is.
name="moved while its prompt is open"
JOB_OF[Moved]=$(user_print pin-only "$sample" -t Moved) || exit 1
cups_wait_held "${JOB_OF[Moved]}"
summary="Moved waits for its PIN on pin-only"
wait_notified "$summary"
give_pin_click "$name" "$summary" Moved
answer_dialog Moved "${PIN[moved]}" "PIN for Moved on pin-only:"
as_user /usr/sbin/lpmove "${JOB_OF[Moved]}" plain || check_fail "$name: the user cannot move her job"
xdo key Return && wait_dialog_gone
wait_notified "Moved was not given its PIN"
check_eq "$name: the notification (body, actions)" "It is on plain now.||-1" \
  "$(cut -d'|' -f4- <<< "$NOTIFIED")"
check_eq "$name: the job" "pending-held plain" \
  "$(cups_job_state "${JOB_OF[Moved]}") $(cups_job_attribute "${JOB_OF[Moved]}" job-printer-uri | sed 's|.*/||')"
[ ! -e "$(captured plain "${JOB_OF[Moved]}")" ] || check_fail "$name: the job reached the printer"
check_pin_unseen "$name" "${PIN[moved]}"
as_user cancel "${JOB_OF[Moved]}"
# Held there for a PIN no one can give on that queue, it is none of the
# agent's.
check_eq "$name: the agent's notifications of the job on plain" "" \
  "$(desktop bus "$bus_log" | sed -n 's/^notify //p' | grep -F '|Moved waits for its PIN on plain|')"

# The agent reaching its scheduler through the port, not the socket, as it
# reaches a print server: the scheduler cannot tell who gives the PIN, and
# asks; the agent asks for the user's password there, after the PIN, in
# the same dialog, and the job goes on.
name="at the scheduler's port, with a login"
agent_stop
AGENT_SERVER=$CUPS_SERVER agent_start kdialog
current_prompt=kdialog-at-port
JOB_OF[Remote]=$(user_print pin-only "$sample" -t Remote) || exit 1
cups_wait_held "${JOB_OF[Remote]}"
summary="Remote waits for its PIN on pin-only"
wait_notified "$summary"
give_pin_click "$name" "$summary" Remote
answer_dialog Remote "${PIN[remote]}" "PIN for Remote on pin-only:" && xdo key Return &&
  wait_dialog_gone
answer_dialog Remote "$LOGIN" "Password of $user at 127.0.0.1 (your login there):" &&
  picture kdialog-login
check_pin_unseen "$name, the login typed into the prompt" "$LOGIN"
xdo key Return && wait_dialog_gone
wait_notified "Remote goes on to pin-only"
cups_wait_jobs "${JOB_OF[Remote]}"
check_locked_print "$name" pin-only "${JOB_OF[Remote]}" "$user" "${PIN[remote]}" "$earliest" \
  "$(minute_in "")"
grep -q " - $user .* 200 .*CUPS-Authenticate-Job" "$CUPS_DIR/log/access_log" ||
  check_fail "$name: the scheduler took no CUPS-Authenticate-Job from $user, logged in"
check_pin_unseen "$name, the login once sent" "$LOGIN"
agent_stop
agent_start kdialog
current_prompt=kdialog

# A job the agent released, canceled by its user before it printed (the
# queue stopped meanwhile): the agent says so. (The cases that click a
# notification come before Draft's below: Debian 13's notification-daemon
# keeps a notification closed by CloseNotification on the screen, and shows
# none after it.)
name="canceled once released"
JOB_OF[Agenda]=$(user_print locked "$sample" -t Agenda) || exit 1
cups_wait_held "${JOB_OF[Agenda]}"
cupsdisable -h "$CUPS_SERVER" locked || check_fail "$name: cupsdisable refused"
summary="Agenda waits for its PIN on locked"
wait_notified "$summary"
give_pin_click "$name" "$summary" Agenda
answer_dialog Agenda erin && xdo key Return && wait_dialog_gone
answer_dialog Agenda "${PIN[agenda]}" && xdo key Return && wait_dialog_gone
wait_notified "Agenda goes on to locked"
check_eq "$name: the job, released on a stopped queue" pending "$(cups_job_state "${JOB_OF[Agenda]}")"
as_user cancel "${JOB_OF[Agenda]}" || check_fail "cancel ${JOB_OF[Agenda]} as $user refused"
wait_notified "Agenda was canceled"
cupsenable -h "$CUPS_SERVER" locked || check_fail "$name: cupsenable refused"
check_eq "$name: its state" canceled "$(cups_job_state "${JOB_OF[Agenda]}")"
check_no_document "$name" "$(captured locked "${JOB_OF[Agenda]}")"

# A prompt cancelled: the job waits, and its notification is back.
name="the prompt cancelled"
JOB_OF[Memo]=$(user_print locked "$sample" -t Memo) || exit 1
cups_wait_held "${JOB_OF[Memo]}"
summary="Memo waits for its PIN on locked"
wait_notified "$summary"
give_pin_click "$name" "$summary" Memo && answer_dialog Memo - && xdo key Escape && wait_dialog_gone
wait_notified "$summary" 2
check_eq "$name: the job" "pending-held cups-held-for-authentication" \
  "$(cups_job_state "${JOB_OF[Memo]}") $(cups_job_attribute "${JOB_OF[Memo]}" job-state-reasons)"

# A restart of the scheduler: the waiting job keeps its notification, and
# the agent notifies a job printed after it (libcups connects again, and
# cupsd keeps the subscription; one that is gone is made again).
name="after a restart"
cups_restart
JOB_OF[Draft]=$(user_print locked "$sample" -t Draft) || exit 1
cups_wait_held "${JOB_OF[Draft]}"
wait_notified "Draft waits for its PIN on locked"
draft_notification=${NOTIFIED%%|*}
check_eq "$name: Memo's notifications" 2 \
  "$(desktop bus "$bus_log" | grep -c "^notify [0-9]*|[0-9]*|$summary|")"
give_pin_click "$name" "$summary" Memo
answer_dialog Memo dave && xdo key Return && wait_dialog_gone
answer_dialog Memo "${PIN[memo]}" && xdo key Return && wait_dialog_gone
wait_notified "Memo goes on to locked"

# The user cancels a waiting job: its notification goes.
as_user cancel "${JOB_OF[Draft]}" || check_fail "cancel ${JOB_OF[Draft]} as $user refused"
deadline=$((SECONDS + 60))
until desktop bus "$bus_log" | grep -qx "close $draft_notification"; do
  [ "$SECONDS" -lt "$deadline" ] || { check_fail "Draft, canceled: its notification stays"; break; }
  sleep 0.2
done
check_eq "Draft, canceled: its state" canceled "$(cups_job_state "${JOB_OF[Draft]}")"
check_no_document "Draft, canceled" "$(captured locked "${JOB_OF[Draft]}")"

cups_wait_jobs "${JOB_OF[Memo]}"
check_locked_print "$name: Memo" locked "${JOB_OF[Memo]}" dave "${PIN[memo]}" "$earliest" "$(minute_in "")"

# The agent hears of the jobs from the scheduler's D-Bus signals, and so
# asks for their events no more often than the scheduler says (every 60 s)
# while nothing happens: in 12 quiet seconds, once at most (every 2 s
# without the signals).
quiet_requests() {
  grep -c ' Get-Notifications ' "$CUPS_DIR/log/access_log"
}
asked_before=$(quiet_requests)
sleep 12
asked=$(($(quiet_requests) - asked_before))
[ "$asked" -le 1 ] ||
  check_fail "the agent asked for the job events $asked times in 12 quiet seconds"

# A storm of forged signals: another local user sends the notifier's
# signal 2,000 times on the session's system bus, over some 5 s. However
# many come, the agent sends at most one Get-Notifications and looks at
# the jobs (one Get-Jobs, as it follows no released job now) at most once
# a second: in the storm's T seconds and the second after it, at most
# T + 2 of each, and nothing else but a lease's renewal of its two
# subscriptions. Then a job printed after the storm is seen at once: its
# notification within 5 s of its being held (a second of the agent's, the
# rest the time it takes to read the bus log here), where without the
# signals it would wait for the next Get-Notifications, a minute away.
log_lines=$(wc -l < "$CUPS_DIR/log/access_log")
storm_start=$(date +%s%N)
setpriv --reuid="$forger" --regid=nogroup --clear-groups env -i \
  DBUS_SYSTEM_BUS_ADDRESS="$CUPS_SYSTEM_BUS_ADDRESS" /usr/bin/python3 - 2000 << 'STORM' ||
import sys
import time

from gi.repository import Gio, GLib

bus = Gio.DBusConnection.new_for_address_sync(
    GLib.getenv("DBUS_SYSTEM_BUS_ADDRESS"),
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)
for _ in range(int(sys.argv[1])):
    bus.emit_signal(None, "/org/cups/cupsd/Notifier", "org.cups.cupsd.Notifier", "JobState",
                    GLib.Variant("(s)", ("ipp://localhost/printers/locked",)))
    time.sleep(0.0025)
bus.flush_sync(None)
STORM
  check_fail "$forger could not send the signals"
storm_seconds=$((($(date +%s%N) - storm_start + 999999999) / 1000000000))
sleep 1
storm_log=$(tail -n +$((log_lines + 1)) "$CUPS_DIR/log/access_log")
bound=$((storm_seconds + 2))
for operation in Get-Notifications Get-Jobs; do
  count=$(grep -c " $operation " <<< "$storm_log")
  [ "$count" -le "$bound" ] || check_fail "the agent sent $count $operation in a storm of" \
    "$storm_seconds s and the second after it (at most $bound)"
done
check_eq "the agent's other requests in the storm" "" \
  "$(grep -v -e ' Get-Notifications ' -e ' Get-Jobs ' -e ' Renew-Subscription ' <<< "$storm_log")"
echo "a storm of 2,000 signals in $storm_seconds s:" \
  "$(grep -c ' Get-Notifications ' <<< "$storm_log") Get-Notifications," \
  "$(grep -c ' Get-Jobs ' <<< "$storm_log") Get-Jobs"
JOB_OF[Storm]=$(user_print locked "$sample" -t Storm) || exit 1
cups_wait_held "${JOB_OF[Storm]}"
held=$(date +%s%N)
if wait_notified "Storm waits for its PIN on locked"; then
  seen=$((($(date +%s%N) - held) / 1000000))
  [ "$seen" -le 5000 ] || check_fail "after the storm, a job waiting was notified in $seen ms"
fi
agent_stop

# The PINs, in no file of the user's home and no line of the scheduler's
# logs.
for row in "${cases[@]}" "Memo||||||${PIN[memo]}" "Agenda||||||${PIN[agenda]}"; do
  IFS='|' read -r name _ _ _ _ _ pin _ <<< "$row"
  check_pin_unseen "$name, at the end" "$pin"
  check_eq "$name: files of the home with the PIN" "" \
    "$(grep -rlaFf <(printf '%s\n' "$pin") "$DESKTOP_HOME")"
  check_eq "$name: scheduler's log lines with the PIN" "" \
    "$(grep -haFf <(printf '%s\n' "$pin") "$CUPS_DIR"/log/*)"
done

# --autostart: the agent stands aside where system-config-printer's applet
# starts. Desktop | the applet's autostart entry ("-" none) | what the agent
# does ("runs": it has not ended after its first look at the jobs).
applet_entry=$DESKTOP_HOME/xdg/autostart/print-applet.desktop
as_user mkdir -p "${applet_entry%/*}"
autostart_cases=(
  "XFCE|NotShowIn=KDE;GNOME;|stands aside"
  "KDE|NotShowIn=KDE;GNOME;|runs"
  "XFCE|Hidden=true|runs"
  "XFCE|-|runs"
)
check_autostart() {
  local desktop entry expected said status
  IFS='|' read -r desktop entry expected <<< "$1"
  as_user rm -f "$applet_entry"
  [ "$entry" = - ] || printf '%s\n' "[Desktop Entry]" "Type=Application" "Name=Print Queue Applet" \
    "Exec=true" "$entry" | as_user tee "$applet_entry" > /dev/null
  said=$(as_user env "${SESSION_ENV[@]}" XDG_CURRENT_DESKTOP="$desktop" \
    XDG_CONFIG_DIRS="$DESKTOP_HOME/xdg" timeout 3 "$agent" --autostart 2>&1)
  status=$?
  case $status in
    0) check_eq "autostart on $desktop, the applet's entry: $entry" "$expected" "stands aside" ;;
    124) check_eq "autostart on $desktop, the applet's entry: $entry" "$expected" runs ;;
    *) check_fail "autostart on $desktop: status $status: $said" ;;
  esac
  [ "$status" -ne 0 ] || check_eq "autostart on $desktop: what the agent says" \
    "joblog-pin-agent: system-config-printer's applet asks for PINs here ($applet_entry)" "$said"
}
# One after the other: the cases share the applet's entry.
for row in "${autostart_cases[@]}"; do check_autostart "$row"; done

keep_user_screenshots
for shot in agent-notification agent-kdialog-user-id agent-kdialog-pin agent-zenity-user-id \
  agent-zenity-pin agent-kdialog-markup-user-id agent-kdialog-markup-pin \
  agent-kdialog-ampersand-user-id agent-kdialog-ampersand-pin agent-zenity-escapes-user-id \
  agent-zenity-escapes-pin agent-kdialog-login; do
  [ -s "$SHOTS/$shot.png" ] || check_fail "no screenshot $SHOTS/$shot.png"
done
echo "what the agent said on the bus:"
desktop bus "$bus_log" | sed -n 's/^notify [0-9]*|[0-9]*|/  /p'
if [ -n "${JOBLOG_UPDATE_SCREENSHOT:-}" ]; then
  for shot in notification kdialog-pin kdialog-login; do
    cp "$SHOTS/agent-$shot.png" "$JOBLOG_SOURCE/Tests/Gui/pin-agent-$shot.png" &&
      echo "updated $JOBLOG_SOURCE/Tests/Gui/pin-agent-$shot.png"
  done
fi

checks_done
