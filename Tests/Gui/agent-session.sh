#!/usr/bin/env bash
# A desktop session for joblog-pin-agent, run as the desktop user under
# xvfb-run and dbus-run-session (which gives the session bus): Debian's
# notification-daemon draws the notifications, and dbus-monitor writes
# every call and signal of the notification interface to BUS-LOG, where the
# test reads what the agent said. The desktop's system bus runs too, with
# the policy BUS-CONFIG, at DBUS_SYSTEM_BUS_ADDRESS, where the scheduler's
# D-Bus notifier sends. Writes the session's environment to ENV-FILE once
# the notification service is up (write_session_env), and runs until it is
# stopped. GTK's programs (notification-daemon, zenity) reach the
# accessibility bus, where agent-desktop.py finds their buttons.
#
#   agent-session.sh ENV-FILE BUS-CONFIG BUS-LOG
env_file=${1:?where the session environment goes}
config=${2:?the system bus configuration}
bus_log=${3:?where the notification calls go}
: "${DBUS_SYSTEM_BUS_ADDRESS:?the address of the system bus of the desktop}"

source "$(dirname "$0")/session-scripts.sh"
start_system_bus "$config" || exit 1

# The answers to Notify carry no interface: every answer is kept.
dbus-monitor --session "interface='org.freedesktop.Notifications'" "type='method_return'" \
  > "$bus_log" 2>&1 &
# Debian 12 keeps it in /usr/lib/notification-daemon; a later package may
# move it to /usr/libexec.
daemon=
for candidate in /usr/lib/notification-daemon/notification-daemon \
  /usr/libexec/notification-daemon/notification-daemon /usr/libexec/notification-daemon; do
  [ -x "$candidate" ] && daemon=$candidate && break
done
[ -n "$daemon" ] || { echo "FAIL: notification-daemon is missing"; exit 1; }
"$daemon" &
wait_for_bus_name org.freedesktop.Notifications $! || exit 1
write_session_env "$env_file"
wait
