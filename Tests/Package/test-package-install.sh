#!/usr/bin/env bash
# Installs the package that package.build made with dpkg, on a machine that
# does not have it (in a copy of it: isolated-root.sh), and uses it through a
# private cupsd (cups-harness.sh)
# whose driver list is cups-driverd's, as the system's is:
# - lpinfo -m lists every model of Filter/PPD as lsb/usr/zelvo/FILE.ppd with
#   its make and model;
# - lpadmin -m lsb/usr/zelvo/FILE.ppd makes a queue of each model, with that make and
#   model, and a Locked Print job through it reaches the printer (the capture
#   backend) with its values, spliced by the installed joblogfilter;
# then purges the package: every file it installed is gone, and CUPS's
# configuration, its filter directory and /usr/share/ppd are as they were.
# The package is purged on failure too. A machine that has the package, or
# any of its files, already is left alone: the test fails and says so.
# Needs root (dpkg, namespaces); skipped otherwise.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/package.sh"
source "$JOBLOG_SOURCE/Tests/Cups/cups-harness.sh"

skip_unless_root "installing a package needs root"
# The package goes into a system of its own made from this machine's
# (isolated-root.sh), so that neither this machine's dpkg nor its CUPS sees
# it: installing it runs cups's trigger, which asks the scheduler on
# /run/cups/cups.sock for its queues.
if [ -z "${ISOLATED_ROOT_INSIDE:-}" ]; then
  exec bash "$here/isolated-root.sh" --host-network "$JOBLOG_PACKAGE_WORK" bash "$0"
fi
[ -f "$PACKAGE_DEB" ] || { echo "FAIL: no package at $PACKAGE_DEB (package.build makes it)" >&2; exit 1; }
[ -x "$CUPS_SERVERBIN/daemon/cups-driverd" ] ||
  { echo "FAIL: no $CUPS_SERVERBIN/daemon/cups-driverd (Debian package cups)" >&2; exit 1; }

status=$(dpkg-query -W -f='${db:Status-Status}' "$PACKAGE" 2> /dev/null)
if [ -n "$status" ] && [ "$status" != not-installed ]; then
  echo "FAIL: $PACKAGE is on this machine already (dpkg status '$status'); this test" \
    "installs and purges it, so it leaves this machine alone: remove it first" \
    "(dpkg --purge $PACKAGE) to run the test" >&2
  exit 1
fi
# The package's files, without the directories other packages share.
package_files=$(dpkg-deb -c "$PACKAGE_DEB" | awk '$1 !~ /^d/ { print substr($6, 2) }')
present=$(while read -r file; do [ -e "$file" ] && echo "$file"; done <<< "$package_files")
if [ -n "$present" ]; then
  echo "FAIL: files of $PACKAGE are on this machine already (make install?); dpkg would" \
    "overwrite them and purging would remove them, so the test leaves them alone:"$'\n'"$present" >&2
  exit 1
fi

# What CUPS has before: every file of the filter directory and of the PPD
# tree with its contents; /etc/cups without contents, which a running
# scheduler rewrites (subscriptions, printers) whenever it likes. (No sizes:
# a directory's is the file system's business, an overlay's least of all.)
cups_listing() {
  find /etc/cups -printf '%p %y %m %u %g\n' 2> /dev/null | sort
  find "$CUPS_SERVERBIN/filter" /usr/share/ppd -printf '%p %y %m %u %g %l\n' 2> /dev/null | sort
  find "$CUPS_SERVERBIN/filter" /usr/share/ppd -type f -exec md5sum {} + 2> /dev/null | sort
}
listing_before=$(cups_listing)

installed=
cleanup() {
  cups_stop
  if [ -n "$installed" ]; then
    dpkg --purge "$PACKAGE" > /dev/null 2>&1 || echo "FAIL: dpkg --purge $PACKAGE" >&2
    installed=
  fi
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP

installed=yes
dpkg -i "$PACKAGE_DEB" > "$JOBLOG_PACKAGE_WORK/dpkg-install.log" 2>&1 ||
  { cat "$JOBLOG_PACKAGE_WORK/dpkg-install.log" >&2; echo "FAIL: dpkg -i $PACKAGE_DEB" >&2; exit 1; }
check_eq "dpkg status after dpkg -i" installed "$(dpkg-query -W -f='${db:Status-Status}' "$PACKAGE")"
check_eq "the files dpkg says it installed" "$(sort <<< "$package_files")" \
  "$(dpkg -L "$PACKAGE" | while read -r path; do [ -d "$path" ] || echo "$path"; done | sort)"

# The private scheduler runs the installed filter itself: its ServerBin links
# to the system's filters, which now include joblogfilter (the harness puts a
# copy of the filter it is given there; the link replaces that copy).
cups_start "$JOBLOG_FILTER"
ln -sf "$JOBLOG_FILTER" "$CUPS_DIR/bin/filter/joblogfilter"
[ -L "$CUPS_DIR/bin/daemon/cups-driverd" ] || cups_fail "the harness did not link cups-driverd"

# Every model of the tree, as cups-driverd lists it from the installed PPDs.
expected_models=$(tree_ppds | while read -r ppd; do
  echo "$PPD_NAME_PREFIX/$ppd $(ppd_keyword "$JOBLOG_SOURCE/Filter/PPD/$ppd" NickName)"
done | sort)
[ -n "$expected_models" ] || cups_fail "no PPD in Filter/PPD"
check_eq "lpinfo -m, the Zelvo models" "$expected_models" \
  "$(lpinfo -h "$CUPS_SERVER" -m 2> /dev/null | grep -i 'zelvo' | sort)"

# One queue per model, made from the installed PPD by its name, and one
# Locked Print job through it with a user ID and a password of its own.
ids=() queues=() users=() passwords=()
number=0
earliest=$(minute_in "")
while read -r ppd; do
  queue=${ppd%.ppd}
  number=$((number + 1))
  lpadmin -h "$CUPS_SERVER" -p "$queue" -E -v "capture:$CUPS_OUT" -m "$PPD_NAME_PREFIX/$ppd" \
    -o printer-error-policy=abort-job 2>&1 | grep -v 'Printer drivers are deprecated' >&2
  [ "${PIPESTATUS[0]}" -eq 0 ] || { check_fail "lpadmin -m $PPD_NAME_PREFIX/$ppd"; continue; }
  check_eq "make and model of the queue from $PPD_NAME_PREFIX/$ppd" \
    "$(ppd_keyword "$JOBLOG_SOURCE/Filter/PPD/$ppd" NickName)" \
    "$(cups_printer_attribute "$queue" printer-make-and-model)"
  user=user$number password=$((4000 + number))
  id=$(cups_print "$queue" "$SAMPLE_PS" -o 'com.zelvo.pm.JobType="Locked Print"' \
    -o "com.zelvo.pm.UserID=$user" -o "com.zelvo.pm.Password=$password") || exit 1
  ids+=("$id") queues+=("$queue") users+=("$user") passwords+=("$password")
done < <(tree_ppds)

cups_wait_jobs "${ids[@]}"
latest=$(minute_in "")
for i in "${!ids[@]}"; do
  id=${ids[$i]} queue=${queues[$i]}
  expected_requests "Locked Print" "${users[$i]}" "" "${passwords[$i]}" ""
  check_printed "Locked Print job $id on $queue" "$queue" "$id" "$EXPECTED" "$earliest" "$latest"
done
cups_stop

# Purged: dpkg knows nothing of it, its files are gone, CUPS is as before.
dpkg --purge "$PACKAGE" > "$JOBLOG_PACKAGE_WORK/dpkg-purge.log" 2>&1 ||
  { cat "$JOBLOG_PACKAGE_WORK/dpkg-purge.log" >&2; check_fail "dpkg --purge $PACKAGE"; }
installed=
status=$(dpkg-query -W -f='${db:Status-Status}' "$PACKAGE" 2> /dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] || check_fail "dpkg status after the purge: $status"
left=$(while read -r file; do [ -e "$file" ] && echo "$file"; done <<< "$package_files")
check_eq "files of the package left after the purge" "" "$left"
for dir in "$PPD_DIR" "/usr/share/doc/$PACKAGE"; do
  [ ! -e "$dir" ] || check_fail "$dir is left after the purge"
done
check_eq "CUPS's configuration, filters and PPDs after install and purge" \
  "$listing_before" "$(cups_listing)"

checks_done
