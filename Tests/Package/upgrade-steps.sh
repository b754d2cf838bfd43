#!/usr/bin/env bash
# The steps of package.upgrade, as a print server's admin meets them, run as
# root in a system of its own (isolated-root.sh) with Debian's cupsd on
# /run/cups/cups.sock, where cups's own postinst finds it:
#   upgrade-steps.sh DEB-N DEB-N+1 DEB-N+2 DEB-N+3
# 1. installs version N and makes a queue of each model with choices of its
#    own (the table below), and one queue of another driver;
# 2. upgrades to N+1 (dpkg -i) and to N+2 (apt-get install): after each,
#    every queue of the package has the new version's PPD with every default
#    the admin set, in the PPD and as a -default option, and the other
#    driver's queue is as it was;
# 3. upgrades to N+3 while cupsd is stopped, which changes no queue; then
#    starts cupsd and installs N+3 again, as the administrator's guide says: the queues have
#    N+3's PPDs with their defaults.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/package.sh"
source "$JOBLOG_SOURCE/Tests/Cups/cups-harness.sh"
# This system's own scheduler, whose log cups_fail and checks_done show.
CUPS_SYSTEM_ERROR_LOG=/var/log/cups/error_log

[ "$#" -eq 4 ] || { echo "usage: upgrade-steps.sh DEB-N DEB-N+1 DEB-N+2 DEB-N+3" >&2; exit 2; }
debs=("$@")
socket=/run/cups/cups.sock
export DEBIAN_FRONTEND=noninteractive
log=$PWD/steps.log
: > "$log"

# The queues, and what their admin set with lpadmin -o: page sizes that are
# and are not the PPD's own, a typed user ID (Custom.VALUE, in the PPD) and
# job types as -default options (in printers.conf).
queues=(
  "a4      zelvo-lp4100ps.ppd  PageSize=A4 com.zelvo.pm.UserID=Custom.carol"
  "letter  zelvo-lp4600ps.ppd  PageSize=Letter com.zelvo.pm.UserID=Custom.carol"
  "held    zelvo-mf5200ps.ppd  PageSize=Letter com.zelvo.pm.JobType-default=LockedPrint"
  "mfp     zelvo-mf6200ps.ppd  Duplex=DuplexNoTumble com.zelvo.pm.JobType-default=SamplePrint"
)
other=other

# Each command's output goes to the log, which a failure shows.
run() {
  echo "+ $*" >> "$log"
  "$@" >> "$log" 2>&1 || cups_fail "$* (exit $?); its output:"$'\n'"$(tail -n 30 "$log")"
}

cupsd_pid=
cupsd_start() {
  /usr/sbin/cupsd -f >> "$log" 2>&1 &
  cupsd_pid=$!
  local i
  for ((i = 0; i < 100; i++)); do
    LC_ALL=C lpstat -h "$socket" -r 2> /dev/null | grep -q -v not && return 0
    kill -0 "$cupsd_pid" 2> /dev/null || break
    sleep 0.1
  done
  cups_fail "cupsd did not start"
}
cupsd_stop() {
  [ -n "$cupsd_pid" ] || return 0
  kill "$cupsd_pid" 2> /dev/null
  wait "$cupsd_pid" 2> /dev/null
  cupsd_pid=
}
trap cupsd_stop EXIT

# The *Default lines of a PPD's options: what lpadmin -m carries into a new PPD.
option_defaults() {
  awk 'FNR == NR { if ($1 == "*OpenUI") { name = $2; sub(/^\*/, "", name); sub(/[\/:].*/, "", name)
                                        option["*Default" name] = 1 }
                   next }
       { key = $0; sub(/:.*/, "", key); if (key in option) print }' "$1" "$1"
}
# PPD with the *Default lines of DEFAULTS in place of its own.
with_defaults() {
  awk 'FNR == NR { key = $0; sub(/:.*/, "", key); line[key] = $0; next }
       { key = $0; sub(/:.*/, "", key); if (key in line) print line[key]; else print }' "$2" "$1"
}
# A queue's -default options, as lpoptions lists its settings.
default_options() {
  lpoptions -h "$socket" -p "$1" | tr ' ' '\n' | grep '^com\.zelvo\.pm\.' | sort
}

# This system starts without the package, and with a scheduler of its own
# that has no queues, listens on its socket only and writes its state at once.
status=$(dpkg-query -W -f='${db:Status-Status}' "$PACKAGE" 2> /dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] || run dpkg --purge "$PACKAGE"
rm -rf /etc/cups/ppd/* /etc/cups/printers.conf* /etc/cups/classes.conf* \
  /etc/cups/subscriptions.conf* /var/cache/cups/* /var/log/cups/*
sed -e '/^Listen localhost/d' -e 's/^Browsing .*/Browsing No/' -e 's/^LogLevel .*/LogLevel debug/' \
  /usr/share/cups/cupsd.conf.default > /etc/cups/cupsd.conf
echo 'DirtyCleanInterval 0' >> /etc/cups/cupsd.conf
cp /usr/share/cups/cups-files.conf.default /etc/cups/cups-files.conf
mkdir -p /run/cups

# 1. Version N, its queues, and what each one's admin set.
run dpkg -i "${debs[0]}"
cupsd_start
declare -A recorded_defaults recorded_options
for row in "${queues[@]}"; do
  read -r queue ppd settings <<< "$row"
  run lpadmin -h "$socket" -p "$queue" -E -v socket://127.0.0.1:9 -m "$PPD_NAME_PREFIX/$ppd"
  options=()
  for setting in $settings; do options+=(-o "$setting"); done
  run lpadmin -h "$socket" -p "$queue" "${options[@]}"
  for setting in $settings; do
    key=${setting%%=*} value=${setting#*=}
    if [[ $key == *-default ]]; then
      default_options "$queue" | grep -q -x -F "${key%-default}=$value" ||
        cups_fail "$queue: lpadmin -o $setting did not set it: $(default_options "$queue")"
    else
      grep -q -x -F "*Default$key: $value" "/etc/cups/ppd/$queue.ppd" ||
        cups_fail "$queue: lpadmin -o $setting did not write *Default$key: $value into its PPD"
    fi
  done
  recorded_defaults[$queue]=$(option_defaults "/etc/cups/ppd/$queue.ppd")
  recorded_options[$queue]=$(default_options "$queue")
done
# Another driver's queue (a model of another name), whose PPD's paper
# defaults differ from its page size: neither the refresh nor the package
# touches it.
sed -e 's/Zelvo LP 4100 PS/Other 4100 PS/' -e 's/^\*DefaultPageSize: .*/*DefaultPageSize: Letter/' \
  "$PPD_DIR/zelvo-lp4100ps.ppd" > "$PWD/other.ppd"
run lpadmin -h "$socket" -p "$other" -E -v socket://127.0.0.1:9 -P "$PWD/other.ppd"
sed -i 's/^\*DefaultImageableArea: .*/*DefaultImageableArea: A4/' "/etc/cups/ppd/$other.ppd"
other_ppd=$(cat "/etc/cups/ppd/$other.ppd")

# check_queues STEP VERSION: every queue of the package has VERSION's PPD
# with its defaults, and the other queue is as it was.
check_queues() {
  local step=$1 version=$2 row queue ppd settings installed
  check_eq "$step: the version dpkg has" "$version" "$(dpkg-query -W -f='${Version}' "$PACKAGE")"
  for row in "${queues[@]}"; do
    read -r queue ppd settings <<< "$row"
    installed=$PPD_DIR/$ppd
    check_eq "$step: *FileVersion of $installed" "*FileVersion: \"$version\"" \
      "$(grep '^\*FileVersion:' "$installed")"
    if ! with_defaults "$installed" <(printf '%s\n' "${recorded_defaults[$queue]}") |
      cmp -s - "/etc/cups/ppd/$queue.ppd"; then
      check_fail "$step: queue $queue does not have $installed with its defaults:"$'\n'"$(
        with_defaults "$installed" <(printf '%s\n' "${recorded_defaults[$queue]}") |
          diff - "/etc/cups/ppd/$queue.ppd" | head -n 20)"
    fi
    check_eq "$step: the -default options of $queue" "${recorded_options[$queue]}" "$(default_options "$queue")"
  done
  check_eq "$step: the PPD of $other, another driver's queue" "$other_ppd" "$(cat "/etc/cups/ppd/$other.ppd")"
}

# 2. Two upgrades in a row, each with a running scheduler.
run dpkg -i "${debs[1]}"
check_queues "upgrade to ${debs[1]##*/} with dpkg -i" "$(dpkg-deb -f "${debs[1]}" Version)"
run apt-get install -y --no-install-recommends "${debs[2]}"
check_queues "upgrade to ${debs[2]##*/} with apt-get" "$(dpkg-deb -f "${debs[2]}" Version)"

# 3. An upgrade while the scheduler is stopped leaves the queues alone; the
# same version installed again once it runs brings them up to date.
declare -A before
for row in "${queues[@]}"; do
  read -r queue ppd settings <<< "$row"
  before[$queue]=$(cat "/etc/cups/ppd/$queue.ppd")
done
cupsd_stop
run dpkg -i "${debs[3]}"
for row in "${queues[@]}"; do
  read -r queue ppd settings <<< "$row"
  check_eq "upgrade to ${debs[3]##*/} with cupsd stopped: the PPD of $queue" \
    "${before[$queue]}" "$(cat "/etc/cups/ppd/$queue.ppd")"
done
cupsd_start
run apt-get install -y --reinstall "${debs[3]}"
check_queues "${debs[3]##*/} installed again with cupsd running" "$(dpkg-deb -f "${debs[3]}" Version)"

cupsd_stop
checks_done
