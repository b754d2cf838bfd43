# A private CUPS scheduler for tests and the demo, sourced by bash scripts.
#
#   cups_start FILTER        start cupsd on a free loopback port and a socket
#                            of its own, running FILTER as joblogfilter; sets
#                            CUPS_DIR, CUPS_PORT, CUPS_SERVER (127.0.0.1:PORT),
#                            CUPS_SOCKET, CUPS_OUT (where jobs are captured).
#                            With CUPS_WEB_INTERFACE=Yes it serves the web
#                            interface (the CGI programs of Debian's cups).
#                            With CUPS_LOCALHOST=Yes it listens on [::1]:PORT
#                            too, as a desktop's cupsd does on localhost:PORT
#                            (below). CUPS_CONF_LINES are added to its
#                            cupsd.conf ("MaxHoldTime 5"). With
#                            CUPS_SYSTEM_BUS=Yes it has CUPS's
#                            D-Bus notifier, which sends the events of the
#                            dbus:// subscriptions desktop print managers make
#                            to the bus CUPS_SYSTEM_BUS_ADDRESS, a socket in
#                            CUPS_DIR/bus that the test runs as its desktop's
#                            system bus (never the machine's).
#   cups_add_queue NAME PPD [lpadmin options]
#                            add an enabled queue printing to the capture backend
#   cups_add_queue_at NAME DEVICE-URI PPD [lpadmin options]
#                            the same, printing to DEVICE-URI
#   cups_add_backend FILE NAME [MODE]
#                            install FILE as the backend NAME, mode 0755 unless
#                            given (cupsd runs one of mode 0700 as root)
#   cups_print QUEUE FILE [lp options...]   print; echoes the job ID
#   cups_wait_jobs IDS...    wait until every job has ended; their states are
#                            then in the associative array CUPS_JOB_STATE
#   cups_wait_held IDS...    wait until every job is held (pending-held)
#   cups_job_state ID        echoes the job's IPP state: completed, processing-stopped, ...
#   cups_job_attribute ID NAME, cups_printer_attribute QUEUE NAME
#                            echo one attribute's value
#   cups_run_client LOG COMMAND...
#                            run a client of the scheduler (a dialog under Xvfb,
#                            a browser) in a process group of its own, its
#                            output into LOG; returns its status
#   cups_restart [--crash]   stop the current scheduler as a system's stops
#                            (SIGTERM, every job kept in its spool) and start
#                            it again on the same port with the same spool,
#                            as after a reboot or an update of CUPS; with
#                            --crash kill it (SIGKILL: it writes nothing
#                            more), as a power cut or the kernel would
#   cups_stop                stop a running client's process group and the
#                            scheduler by its PID, and remove CUPS_DIR; the
#                            same for every scheduler kept (below)
#   cups_fail WHY            the test cannot go on: says why, shows the
#                            schedulers' error logs (cups_show_log) and exits 1
#
# Two schedulers in one test (a print server and its client): start one,
# cups_keep NAME, start the other, cups_keep NAME; the globals above are the
# last one's.
#   cups_keep NAME           remember the current scheduler as NAME
#   cups_use NAME            make the scheduler kept as NAME the current one:
#                            its CUPS_DIR, CUPS_PORT, CUPS_SERVER and
#                            CUPS_SOCKET (exported), CUPS_OUT and CUPS_PID
#
# The scheduler runs as CUPS's own test suite runs it: its own cupsd.conf and
# cups-files.conf in a directory every user may traverse, ServerBin a private
# tree of links to the system's filters and backends plus copies of our filter
# and the capture backend, written by their owner only (root, when run as
# root), as cupsd demands of anything it runs; as root it runs them as lp.
# Should the calling shell die without cups_stop, a watchdog stops cupsd.
# Set JOBLOG_KEEP_CUPS_DIR=1 to keep the directory after the run.

CUPS_HARNESS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
CUPS_SYSTEM_SERVERBIN=$(cups-config --serverbin 2>/dev/null || echo /usr/lib/cups)
CUPS_SYSTEM_DATADIR=$(cups-config --datadir 2>/dev/null || echo /usr/share/cups)
CUPS_PID=
CUPS_DIR=
CUPS_CLIENT_GROUP=
declare -gA CUPS_KEPT=()

# The scheduler's error log, the first place to look when anything fails:
# its errors and warnings, sanitizer reports from the filter, and the last
# things that happened to jobs. Every scheduler's: the current one, those
# kept, and a system's own one whose log is CUPS_SYSTEM_ERROR_LOG (a test
# that runs the cupsd of a system of its own).
cups_show_log() {
  local dir
  [ -z "$CUPS_DIR" ] || cups_show_error_log "$CUPS_DIR/log/error_log"
  while IFS= read -r dir; do
    cups_show_error_log "$dir/log/error_log"
  done < <(cups_kept_dirs)
  [ -z "${CUPS_SYSTEM_ERROR_LOG:-}" ] || cups_show_error_log "$CUPS_SYSTEM_ERROR_LOG"
}

cups_show_error_log() {
  local log=$1
  [ -f "$log" ] || return 0
  echo "---- cupsd error_log ($log): errors, warnings, sanitizer reports" >&2
  grep -E '^[EWC] |Sanitizer|runtime error' "$log" | tail -n 60 >&2
  echo "---- cupsd error_log: the last lines about jobs" >&2
  grep '\[Job [0-9]*\]' "$log" | grep -v '^d ' | tail -n 40 >&2
  echo "----" >&2
}

cups_fail() {
  echo "FAIL: $*" >&2
  cups_show_log
  exit 1
}

cups_start() {
  local filter=$1
  [ -x "$filter" ] || cups_fail "no filter at $filter"
  command -v cupsd > /dev/null || PATH=$PATH:/usr/sbin:/sbin
  command -v cupsd > /dev/null || cups_fail "cupsd not found (Debian package cups-daemon)"
  umask 022

  CUPS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/joblog-cups.XXXXXX") || cups_fail "mktemp"
  # The filters and backends run as lp and must reach what lives in here.
  chmod 0755 "$CUPS_DIR"
  mkdir -p "$CUPS_DIR"/{bin/filter,bin/backend,bin/daemon,bin/driver,bin/cgi-bin,ppd,spool/temp}
  # ssl: where it makes its own certificate for a client that asks for TLS.
  mkdir -p "$CUPS_DIR"/{cache,state,log,out,ssl}
  CUPS_SYSTEM_BUS_ADDRESS=
  if [ "${CUPS_SYSTEM_BUS:-No}" = Yes ]; then
    [ -x "$CUPS_SYSTEM_SERVERBIN/notifier/dbus" ] ||
      cups_fail "CUPS's D-Bus notifier $CUPS_SYSTEM_SERVERBIN/notifier/dbus is missing (Debian package cups-daemon)"
    mkdir -p "$CUPS_DIR"/{bin/notifier,bus}
    ln -s "$CUPS_SYSTEM_SERVERBIN/notifier/dbus" "$CUPS_DIR/bin/notifier/"
    CUPS_SYSTEM_BUS_ADDRESS=unix:path=$CUPS_DIR/bus/system_bus_socket
  fi

  local dir program
  for dir in filter backend daemon driver cgi-bin; do
    for program in "$CUPS_SYSTEM_SERVERBIN/$dir"/*; do
      [ -e "$program" ] && ln -s "$program" "$CUPS_DIR/bin/$dir/"
    done
  done
  rm -f "$CUPS_DIR/bin/filter/joblogfilter"
  install -m 0755 "$filter" "$CUPS_DIR/bin/filter/joblogfilter"
  install -m 0755 "$CUPS_HARNESS_DIR/capture" "$CUPS_DIR/bin/backend/capture"

  local user group system_group
  if [ "$(id -u)" -eq 0 ]; then
    user=lp group=lp system_group=root
    # The capture backend runs as lp and writes here.
    chown lp:lp "$CUPS_DIR/out"
    if command -v setpriv > /dev/null &&
      ! setpriv --reuid=lp --regid=lp --clear-groups test -x "$CUPS_DIR/bin/filter/joblogfilter"; then
      cups_fail "user lp cannot reach $CUPS_DIR (set TMPDIR to a directory every user may traverse)"
    fi
  else
    user=$(id -un) group=$(id -gn) system_group=$(id -gn)
  fi
  CUPS_OUT=$CUPS_DIR/out

  sed -e "s|@DIR@|$CUPS_DIR|g" -e "s|@DATADIR@|$CUPS_SYSTEM_DATADIR|g" \
      -e "s|@USER@|$user|g" -e "s|@GROUP@|$group|g" -e "s|@SYSTEM_GROUP@|$system_group|g" \
      "$CUPS_HARNESS_DIR/cups-files.conf.in" > "$CUPS_DIR/cups-files.conf"
  [ -z "$CUPS_SYSTEM_BUS_ADDRESS" ] ||
    echo "SetEnv DBUS_SYSTEM_BUS_ADDRESS $CUPS_SYSTEM_BUS_ADDRESS" >> "$CUPS_DIR/cups-files.conf"

  # A random port that nothing answers on. Should another scheduler take it
  # between the check and the bind, this one logs so and goes on without a
  # port (whatever FatalErrors says): it is stopped and the next port tried.
  local attempt
  for attempt in 1 2 3 4 5 6 7 8; do
    CUPS_PORT=$((20000 + RANDOM % 40000))
    if (exec 3<> "/dev/tcp/127.0.0.1/$CUPS_PORT") 2> /dev/null; then
      continue
    fi
    sed -e "s|@PORT@|$CUPS_PORT|g" -e "s|@DIR@|$CUPS_DIR|g" \
      -e "s|@WEB_INTERFACE@|${CUPS_WEB_INTERFACE:-No}|g" \
      "$CUPS_HARNESS_DIR/cupsd.conf.in" > "$CUPS_DIR/cupsd.conf"
    # A scheduler's queue that prints to another scheduler is a remote
    # printer to its clients, which GTK's dialog asks for details at the
    # scheduler's own name, localhost, and libcups resolves that name to
    # ::1 first: a desktop's cupsd, on localhost:631, answers there.
    [ "${CUPS_LOCALHOST:-No}" != Yes ] || echo "Listen [::1]:$CUPS_PORT" >> "$CUPS_DIR/cupsd.conf"
    [ -z "${CUPS_CONF_LINES:-}" ] || printf '%s\n' "$CUPS_CONF_LINES" >> "$CUPS_DIR/cupsd.conf"
    cupsd -t -c "$CUPS_DIR/cupsd.conf" -s "$CUPS_DIR/cups-files.conf" > "$CUPS_DIR/log/config-check" 2>&1 ||
      { cat "$CUPS_DIR/log/config-check" >&2; cups_fail "cupsd rejects its configuration"; }

    cups_export_addresses
    cupsd -f -c "$CUPS_DIR/cupsd.conf" -s "$CUPS_DIR/cups-files.conf" > "$CUPS_DIR/log/cupsd.out" 2>&1 &
    CUPS_PID=$!
    cups_wait_until_ready
    case $? in
      0)
        cups_start_watchdog
        return 0
        ;;
      1)
        wait "$CUPS_PID"
        echo "cupsd exited with status $? at start:" >&2
        cat "$CUPS_DIR/log/cupsd.out" >&2
        CUPS_PID=
        cups_fail "cupsd exited at start"
        ;;
      2)
        kill -TERM "$CUPS_PID"
        wait "$CUPS_PID"
        CUPS_PID=
        mv "$CUPS_DIR/log/error_log" "$CUPS_DIR/log/error_log.port-$CUPS_PORT"
        ;;
      4)
        kill -TERM "$CUPS_PID"
        wait "$CUPS_PID"
        CUPS_PID=
        cups_fail "cupsd cannot listen on [::1]:$CUPS_PORT: $(grep -m 1 'listen socket for address \[v1\.::1\]' "$CUPS_DIR/log/error_log")"
        ;;
      *) cups_fail "cupsd (pid $CUPS_PID) does not answer on $CUPS_SERVER" ;;
    esac
  done
  cups_fail "no free port for cupsd after $attempt attempts"
}

# Should the shell that started the scheduler be killed before it can stop
# it (a test timing out), the watchdog stops the scheduler.
cups_start_watchdog() {
  local shell=$$ cupsd=$CUPS_PID conf=$CUPS_DIR/cupsd.conf
  (
    while kill -0 "$shell" 2> /dev/null; do sleep 1; done
    # Only if that PID still is our cupsd.
    grep -qF "$conf" "/proc/$cupsd/cmdline" 2> /dev/null && kill -TERM "$cupsd"
  ) > /dev/null 2>&1 &
  CUPS_WATCHDOG=$!
}

# Up to 20 s for our scheduler to listen on its port and answer there.
# 0 ready, 1 exited, 2 could not have the port, 3 no answer, 4 no IPv6
# loopback to listen on.
cups_wait_until_ready() {
  local log=$CUPS_DIR/log/error_log i
  for ((i = 0; i < 200; i++)); do
    kill -0 "$CUPS_PID" 2> /dev/null || return 1
    grep -q "Unable to open listen socket for address 127.0.0.1:$CUPS_PORT" "$log" 2> /dev/null && return 2
    if grep -q "Unable to open listen socket for address \[v1\.::1\]:$CUPS_PORT" "$log" 2> /dev/null; then
      grep -q "address \[v1\.::1\]:$CUPS_PORT - Address already in use" "$log" && return 2
      return 4
    fi
    if { grep -q "Listening to 127.0.0.1:$CUPS_PORT " "$log" 2> /dev/null || cups_listens tcp; } &&
      { [ "${CUPS_LOCALHOST:-No}" != Yes ] || grep -q "Listening to \[v1\.::1\]:$CUPS_PORT " "$log"; } &&
      lpstat -h "$CUPS_SERVER" -r 2> /dev/null | grep -q 'is running'; then
      return 0
    fi
    sleep 0.1
  done
  return 3
}

# Whether our scheduler's process listens on its port (/proc/net/tcp), for
# a scheduler whose log level leaves out the lines that say so.
cups_listens() {
  local port inode fd
  port=$(printf ':%04X' "$CUPS_PORT")
  for inode in $(awk -v port="$port" '$2 ~ port"$" && $4 == "0A" { print $10 }' "/proc/net/$1"); do
    for fd in "/proc/$CUPS_PID/fd/"*; do
      [ "$(readlink "$fd" 2> /dev/null)" != "socket:[$inode]" ] || return 0
    done
  done
  return 1
}

# A client and everything it starts (xvfb-run, Xvfb, chromedriver, Chromium)
# form one process group, so that cups_stop ends all of it should the test
# stop early.
cups_run_client() {
  local log=$1 status
  shift
  setsid "$@" > "$log" 2>&1 &
  CUPS_CLIENT_GROUP=$!
  wait "$CUPS_CLIENT_GROUP"
  status=$?
  CUPS_CLIENT_GROUP=
  return "$status"
}

cups_restart() {
  [ -n "$CUPS_PID" ] || cups_fail "no scheduler to restart"
  if [ "${1:-}" = --crash ]; then
    kill -KILL "$CUPS_PID"
    wait "$CUPS_PID" 2> /dev/null
    CUPS_PID=
  fi
  cups_stop_process
  # The new scheduler's log starts empty, so that the wait for it to listen
  # reads its own lines; the old one is kept beside it.
  CUPS_RESTARTS=$((${CUPS_RESTARTS:-0} + 1))
  mv "$CUPS_DIR/log/error_log" "$CUPS_DIR/log/error_log.before-restart-$CUPS_RESTARTS"
  cupsd -f -c "$CUPS_DIR/cupsd.conf" -s "$CUPS_DIR/cups-files.conf" >> "$CUPS_DIR/log/cupsd.out" 2>&1 &
  CUPS_PID=$!
  cups_wait_until_ready || cups_fail "cupsd does not come back on $CUPS_SERVER after a restart"
  cups_start_watchdog
}

# Stops the current scheduler's process and its watchdog; its directory stays.
cups_stop_process() {
  if [ -n "${CUPS_WATCHDOG:-}" ]; then
    kill "$CUPS_WATCHDOG" 2> /dev/null
    wait "$CUPS_WATCHDOG" 2> /dev/null
    CUPS_WATCHDOG=
  fi
  if [ -n "$CUPS_PID" ]; then
    kill -TERM "$CUPS_PID" 2> /dev/null
    local i
    for ((i = 0; i < 100; i++)); do
      kill -0 "$CUPS_PID" 2> /dev/null || break
      sleep 0.1
    done
    kill -KILL "$CUPS_PID" 2> /dev/null
    wait "$CUPS_PID" 2> /dev/null
    CUPS_PID=
  fi
}

cups_stop() {
  # A second TERM or INT must not cut the stopping short (timeout(1) signals
  # the test and then its whole process group): they wait until it is done.
  local traps name
  traps=$(trap -p TERM INT)
  trap '' TERM INT
  cups_stop_current
  for name in "${!CUPS_KEPT[@]}"; do
    # Stopping one drops its record.
    [ -n "${CUPS_KEPT[$name]+kept}" ] || continue
    cups_use "$name"
    cups_stop_current
  done
  trap - TERM INT
  eval "$traps"
}

cups_stop_current() {
  if [ -n "$CUPS_CLIENT_GROUP" ]; then
    kill -TERM -- "-$CUPS_CLIENT_GROUP" 2> /dev/null
    CUPS_CLIENT_GROUP=
  fi
  cups_stop_process
  if [ -n "$CUPS_DIR" ] && [ -z "${JOBLOG_KEEP_CUPS_DIR:-}" ]; then
    rm -rf "$CUPS_DIR"
  elif [ -n "$CUPS_DIR" ]; then
    echo "cups harness: kept $CUPS_DIR" >&2
  fi
  cups_forget "$CUPS_DIR"
  CUPS_DIR=
}

# A scheduler's globals, kept under a name while another one is current.
cups_keep() {
  [ -n "$CUPS_DIR" ] || cups_fail "no scheduler to keep as $1"
  CUPS_KEPT[$1]="$CUPS_DIR|$CUPS_PORT|$CUPS_PID|${CUPS_WATCHDOG:-}"
}

cups_use() {
  [ -n "${CUPS_KEPT[$1]+kept}" ] || cups_fail "no scheduler kept as $1"
  IFS='|' read -r CUPS_DIR CUPS_PORT CUPS_PID CUPS_WATCHDOG <<< "${CUPS_KEPT[$1]}"
  CUPS_OUT=$CUPS_DIR/out
  cups_export_addresses
}

# Where the current scheduler's clients reach it: its port on 127.0.0.1
# (CUPS_SERVER, for every client the test runs) and its socket
# (CUPS_SOCKET), where a local user is known without a password (PeerCred),
# as on a desktop. CUPS_STATEDIR lets the test's own user (root) use the
# scheduler's root certificate over the port, as root does on a system.
cups_export_addresses() {
  export CUPS_SERVER=127.0.0.1:$CUPS_PORT
  export CUPS_SOCKET=$CUPS_DIR/cups.sock
  export CUPS_STATEDIR=$CUPS_DIR/state
}

# The directories of the kept schedulers other than the current one.
cups_kept_dirs() {
  local name
  for name in "${!CUPS_KEPT[@]}"; do
    [[ ${CUPS_KEPT[$name]} == "$CUPS_DIR|"* ]] || echo "${CUPS_KEPT[$name]%%|*}"
  done
}

# A stopped scheduler's records go, so that none is stopped twice (its PID
# may be another process's by then).
cups_forget() {
  local name
  for name in "${!CUPS_KEPT[@]}"; do
    [[ ${CUPS_KEPT[$name]} != "$1|"* ]] || unset "CUPS_KEPT[$name]"
  done
}

# A job that fails in the backend aborts rather than stopping the queue,
# unless the caller asks for another printer-error-policy. (A failing filter
# only ever stops its own job.)
cups_add_queue() {
  local name=$1 ppd=$2
  shift 2
  cups_add_queue_at "$name" "capture:$CUPS_OUT" "$ppd" "$@"
}

cups_add_queue_at() {
  local name=$1 uri=$2 ppd=$3
  shift 3
  [ $# -gt 0 ] || set -- -o printer-error-policy=abort-job
  # lpadmin warns that PPDs are deprecated on every call; that is not news.
  lpadmin -h "$CUPS_SERVER" -p "$name" -E -v "$uri" -P "$ppd" "$@" 2>&1 |
    grep -v 'Printer drivers are deprecated' >&2
  [ "${PIPESTATUS[0]}" -eq 0 ] || cups_fail "lpadmin cannot add queue $name with $ppd"
}

# The scheduler checks a backend as it checks a filter: its owner's alone.
cups_add_backend() {
  local file=$1 name=$2 mode=${3:-0755}
  rm -f "$CUPS_DIR/bin/backend/$name"
  install -m "$mode" "$file" "$CUPS_DIR/bin/backend/$name" || cups_fail "cannot install backend $name"
}

# Prints FILE on QUEUE with the given lp arguments; echoes the job ID.
cups_print() {
  local queue=$1 file=$2
  shift 2
  local answer
  answer=$(lp -h "$CUPS_SERVER" -d "$queue" "$@" "$file") || cups_fail "lp refused: lp -d $queue $* $file"
  # "request id is QUEUE-ID (1 file(s))"
  answer=${answer#request id is "$queue"-}
  echo "${answer%% *}"
}

# Echoes the value of one attribute of a job or a queue, as ipptool shows it.
cups_job_attribute() {
  cups_attribute "jobs/$1" job-attribute.test "$2"
}

cups_printer_attribute() {
  cups_attribute "printers/$1" printer-attribute.test "$2"
}

cups_attribute() {
  local resource=$1 request=$2 attribute=$3
  ipptool -tv -d "attribute=$attribute" "ipp://$CUPS_SERVER/$resource" \
    "$CUPS_HARNESS_DIR/$request" 2> /dev/null |
    sed -n "s/^ *$attribute ([^)]*) = //p" |
    # ipptool writes a text value's quotes and backslashes escaped.
    sed -e 's/\\\(["\\]\)/\1/g'
}

cups_job_state() {
  cups_job_attribute "$1" job-state
}

# Echoes "ID STATE" for every job the scheduler knows, one request for all.
cups_job_states() {
  ipptool -tv "ipp://$CUPS_SERVER/" "$CUPS_HARNESS_DIR/job-states.test" 2> /dev/null |
    sed -n 's/^ *job-\(id\|state\) ([a-z]*) = //p' | paste - -
}

# Waits up to CUPS_WAIT_TIMEOUT seconds (default 60) until none of the jobs
# is pending, held or processing; leaves every job's state in CUPS_JOB_STATE.
cups_wait_jobs() {
  cups_wait_until ended "$@"
}

# The same, until each of the jobs is held (pending-held); fails should one
# end first.
cups_wait_held() {
  cups_wait_until held "$@"
}

cups_wait_until() {
  local goal=$1 deadline=$((SECONDS + ${CUPS_WAIT_TIMEOUT:-60})) id state waiting polls=0
  shift
  declare -gA CUPS_JOB_STATE
  while :; do
    CUPS_JOB_STATE=()
    while read -r id state; do
      CUPS_JOB_STATE[$id]=$state
    done < <(cups_job_states)
    waiting=
    for id in "$@"; do
      state=${CUPS_JOB_STATE[$id]:-}
      case $goal:$state in
        ended:completed | ended:processing-stopped | ended:aborted | ended:canceled) ;;
        held:pending-held) ;;
        held:completed | held:processing-stopped | held:aborted | held:canceled)
          cups_fail "job $id ended '$state' instead of being held" ;;
        *) waiting=$id && break ;;
      esac
    done
    [ -n "$waiting" ] || return 0
    [ "$SECONDS" -lt "$deadline" ] ||
      cups_fail "job $waiting still '${CUPS_JOB_STATE[$waiting]:-unknown}' after ${CUPS_WAIT_TIMEOUT:-60} s"
    # Quick at first, for a job or two; then gentler on a machine busy printing.
    if ((polls++ < 10)); then sleep 0.1; else sleep 0.5; fi
  done
}
