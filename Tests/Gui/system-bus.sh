# The desktop's system bus in a GUI test's session, sourced by the session
# scripts: start_system_bus CONFIG runs dbus-daemon with the policy CONFIG
# (system-bus.conf.in, filled in) at DBUS_SYSTEM_BUS_ADDRESS, a socket in
# the test's directory, where the scheduler's D-Bus notifier sends (the
# harness's CUPS_SYSTEM_BUS=Yes); returns once the socket is there.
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
