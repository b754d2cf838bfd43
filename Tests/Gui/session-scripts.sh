# What the session scripts (kde-session.sh, agent-session.sh) share, sourced
# by them; desktop-session.sh runs them as SCRIPT ENV-FILE BUS-CONFIG ...
#   start_system_bus CONFIG   runs the desktop's system bus, dbus-daemon with
#                             the policy CONFIG (system-bus.conf.in, filled
#                             in), at DBUS_SYSTEM_BUS_ADDRESS, a socket in the
#                             test's directory, where the scheduler's D-Bus
#                             notifier sends (the harness's
#                             CUPS_SYSTEM_BUS=Yes); returns once the socket
#                             is there
#   wait_for_bus_name NAME PID
#                             waits until NAME has an owner on the session
#                             bus; fails (FAIL line) when PID, the program
#                             that takes it, ends first or after a minute
#   write_session_env FILE    the session's DISPLAY, XAUTHORITY and bus
#                             addresses, one VAR=VALUE a line, into FILE at
#                             once, for the test to read
start_system_bus() {
  local config=$1 socket=${DBUS_SYSTEM_BUS_ADDRESS#unix:path=} i
  dbus-daemon --nofork --config-file="$config" &
  for ((i = 0; i < 200; i++)); do
    [ -S "$socket" ] && return 0
    sleep 0.1
  done
  echo "FAIL: the system bus did not start at $socket"
  return 1
}

wait_for_bus_name() {
  local name=$1 pid=$2 i
  for ((i = 0; i < 600; i++)); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.NameHasOwner string:"$name" 2> /dev/null |
      grep -q 'boolean true' && return 0
    kill -0 "$pid" 2> /dev/null || { echo "FAIL: the owner of $name ended at start"; return 1; }
    sleep 0.1
  done
  echo "FAIL: $name has no owner after a minute"
  return 1
}

write_session_env() {
  printf '%s\n' "DISPLAY=$DISPLAY" "XAUTHORITY=$XAUTHORITY" \
    "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" \
    "DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS" > "$1.part"
  mv "$1.part" "$1"
}
