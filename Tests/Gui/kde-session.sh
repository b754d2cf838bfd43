#!/usr/bin/env bash
# A KDE user's desktop, as much of it as the print queue window needs, run
# as the desktop user under xvfb-run and dbus-run-session (which gives the
# session bus; KDE's daemons start on it when first asked, kiod among them,
# which shows the dialog asking for credentials):
# - the desktop's system bus, at DBUS_SYSTEM_BUS_ADDRESS, with the policy
#   BUS-CONFIG; on it the print manager hears what the scheduler's D-Bus
#   notifier tells of its jobs, and redraws the job list;
# - kde-print-queue QUEUE, for each queue a window of the one program (the
#   later ones hand their queue to the first and end).
# Writes the session's DISPLAY, XAUTHORITY and DBUS_SESSION_BUS_ADDRESS to
# ENV-FILE once the bus is up, for kde-print-queue.py, and ends with the
# program. Qt's programs speak to the accessibility bus only when
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 is in the session's environment.
#
#   kde-session.sh BUS-CONFIG ENV-FILE QUEUE...
config=${1:?the system bus configuration}
env_file=${2:?where the session environment goes}
shift 2
: "${DBUS_SYSTEM_BUS_ADDRESS:?the address of the system bus of the desktop}"

source "$(dirname "$0")/system-bus.sh"
start_system_bus "$config" || exit 1

kde-print-queue "$1" &
program=$!
# The later queues go to the program once it owns its name on the bus; a
# program started before would take the name and be the one to stay.
for ((i = 0; i < 600; i++)); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.kde.PrintQueue 2> /dev/null |
    grep -q 'boolean true' && break
  kill -0 "$program" 2> /dev/null || { echo "FAIL: kde-print-queue $1 ended at start"; exit 1; }
  sleep 0.1
done
for queue in "${@:2}"; do
  kde-print-queue "$queue" || echo "FAIL: kde-print-queue $queue: status $?"
done
printf '%s\n' "DISPLAY=$DISPLAY" "XAUTHORITY=$XAUTHORITY" \
  "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" > "$env_file.part"
mv "$env_file.part" "$env_file"
wait "$program"
echo "kde-print-queue ended with status $?"
