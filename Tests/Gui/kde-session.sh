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
# Writes the session's environment to ENV-FILE once the bus is up
# (write_session_env), for kde-print-queue.py, and ends with the program.
# Qt's programs speak to the accessibility bus only when
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 is in the session's environment.
#
#   kde-session.sh ENV-FILE BUS-CONFIG QUEUE...
env_file=${1:?where the session environment goes}
config=${2:?the system bus configuration}
shift 2
: "${DBUS_SYSTEM_BUS_ADDRESS:?the address of the system bus of the desktop}"

source "$(dirname "$0")/session-scripts.sh"
start_system_bus "$config" || exit 1

kde-print-queue "$1" &
program=$!
# The later queues go to the program once it owns its name on the bus; a
# program started before would take the name and be the one to stay.
wait_for_bus_name org.kde.PrintQueue "$program" || exit 1
for queue in "${@:2}"; do
  kde-print-queue "$queue" || echo "FAIL: kde-print-queue $queue: status $?"
done
write_session_env "$env_file"
wait "$program"
echo "kde-print-queue ended with status $?"
