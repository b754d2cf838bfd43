#!/usr/bin/env bash
# A desktop session for joblog-pin-agent, run as the desktop user under
# xvfb-run and dbus-run-session (which gives the session bus): Debian's
# notification-daemon draws the notifications, and dbus-monitor writes
# every call and signal of the notification interface to BUS-LOG, where the
# test reads what the agent said. Writes the session's DISPLAY, XAUTHORITY
# and DBUS_SESSION_BUS_ADDRESS to ENV-FILE once both run, and runs until
# it is stopped. GTK's programs (notification-daemon, zenity) reach the
# accessibility bus, where agent-desktop.py finds their buttons. With
# BUS-CONFIG, the desktop's system bus runs too, at DBUS_SYSTEM_BUS_ADDRESS
# (system-bus.sh), where the scheduler's D-Bus notifier sends.
#
#   agent-session.sh ENV-FILE BUS-LOG [BUS-CONFIG]
env_file=${1:?where the session environment goes}
bus_log=${2:?where the notification calls go}
if [ -n "${3:-}" ]; then
  source "$(dirname "$0")/system-bus.sh"
  start_system_bus "$3" || exit 1
fi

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
for ((i = 0; i < 200; i++)); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2> /dev/null |
    grep -q 'boolean true' && break
  sleep 0.1
done
printf '%s\n' "DISPLAY=$DISPLAY" "XAUTHORITY=$XAUTHORITY" \
  "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" \
  ${DBUS_SYSTEM_BUS_ADDRESS:+"DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS"} > "$env_file.part"
mv "$env_file.part" "$env_file"
wait
