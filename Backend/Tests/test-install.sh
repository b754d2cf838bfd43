#!/usr/bin/env bash
# make install, into a scratch root: joblog in CUPS's backend directory with
# mode 0700, owned by root when installed by root (cupsd runs it as root,
# and runs no program another user could change), joblog-pin and
# joblog-pin-agent in the programs' directory with mode 0755, their manual
# pages, the agent's autostart entry, and the CUPS policy a queue that asks
# for the PIN needs, where joblog's error lines name it.
set -u
source "$(dirname "$0")/../../Tests/Cups/checks.sh"
: "${JOBLOG_BUILD:?the build tree to install from}" "${JOBLOG_SERVERBIN:?where CUPS keeps its programs}"
: "${JOBLOG_BINDIR:?where programs go}" "${JOBLOG_MANDIR:?where manual pages go}"
: "${JOBLOG_AUTOSTART:?where the autostart entry goes}"
: "${JOBLOG_POLICY_FILE:?where the policy file goes}"

root=$(mktemp -d "${TMPDIR:-/tmp}/joblog-install.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
DESTDIR=$root/tree cmake --install "$JOBLOG_BUILD" > "$root/log" 2>&1 ||
  { cat "$root/log" >&2; exit 1; }

owner=$(id -un)
for row in "$JOBLOG_SERVERBIN/backend/joblog 700" "$JOBLOG_BINDIR/joblog-pin 755" \
  "$JOBLOG_MANDIR/man1/joblog-pin.1 644" "$JOBLOG_BINDIR/joblog-pin-agent 755" \
  "$JOBLOG_MANDIR/man1/joblog-pin-agent.1 644" "$JOBLOG_AUTOSTART/joblog-pin-agent.desktop 644" \
  "$JOBLOG_POLICY_FILE 644"; do
  read -r path mode <<< "$row"
  check_eq "$path: mode and owner" "$mode $owner" "$(stat -c '%a %U' "$root/tree$path" 2>&1)"
done
cmp -s "$root/tree$JOBLOG_AUTOSTART/joblog-pin-agent.desktop" "$(dirname "$0")/../joblog-pin-agent.desktop" ||
  check_fail "the installed autostart entry is not Backend/joblog-pin-agent.desktop"
cmp -s "$root/tree$JOBLOG_POLICY_FILE" "$(dirname "$0")/../joblog-policy.conf" ||
  check_fail "the installed policy is not Backend/joblog-policy.conf"
# Each page reads as a page: man formats it without a warning.
command -v man > /dev/null || check_fail "man is missing (Debian's man-db, which lintian needs too)"
for page in joblog-pin joblog-pin-agent; do
  cmp -s "$root/tree$JOBLOG_MANDIR/man1/$page.1" "$(dirname "$0")/../$page.1" ||
    check_fail "the installed manual page is not Backend/$page.1"
  check_eq "man's warnings on $page.1" "" \
    "$(MANWIDTH=80 man -l --warnings "$root/tree$JOBLOG_MANDIR/man1/$page.1" 2>&1 > /dev/null)"
done

checks_done
