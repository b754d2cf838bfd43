#!/usr/bin/env bash
# Builds the Debian package twice, as make deb does, and checks it:
# - the two builds are byte-identical, source package and all, although they
#   were built in different directories, the second from a copy of the tree
#   without git, as a release tarball unpacks;
# - the build leaves nothing in the source tree or beside it;
# - the package holds exactly joblogfilter (root, 0755) in CUPS's filter
#   directory, the joblog backend (root, 0700) in its backend directory,
#   joblog-pin and joblog-pin-agent in /usr/bin with their manual pages, the
#   agent's autostart entry in /etc/xdg/autostart, the CUPS policy of a
#   queue that asks for the PIN (Backend/joblog-policy.conf) in
#   /usr/share/joblog, every PPD of Filter/PPD
#   under /usr/share/ppd/zelvo (0644, as in the tree), the README and the
#   administrator's and the clients' guides (docs/), changelog
#   and copyright in its doc directory, and the ppd-updater by which cups's
#   trigger refreshes the queues' PPDs after an upgrade (debian/), dated as
#   its version's changelog entry, nothing else; and the postinst that
#   readies the queues for it;
# - its control fields: the version of debian/changelog, which is CMake's
#   project version too, Depends naming exactly the packages of the
#   libraries its programs load and of CUPS's filters that the queue's chain
#   runs before the filter, and Recommends the agent's two prompts;
# - lintian reports no error and no warning on the binary and the source
#   package.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/package.sh"

for tool in dpkg-buildpackage dh fakeroot lintian; do
  command -v "$tool" > /dev/null ||
    { echo "FAIL: $tool is missing (scripts/install-deps.sh test installs Debian's package tools)" >&2; exit 1; }
done

# Where a package build in the tree itself would leave its files: debian/
# (debhelper's logs, stamps and staging tree), the CMake build directory
# obj-*, and dpkg-buildpackage's results beside the tree. (Only there: other
# tests running meanwhile may leave files of their own elsewhere.)
tree_state() {
  (cd "$JOBLOG_SOURCE" && find debian obj-* -print 2> /dev/null | sort)
  ls -a "$JOBLOG_SOURCE/.." | grep -F "${PACKAGE}_" || true
}

rm -rf "$JOBLOG_PACKAGE_WORK"
mkdir -p "$JOBLOG_PACKAGE_WORK"
tree_before=$(tree_state)
bash "$JOBLOG_SOURCE/scripts/build-deb.sh" "$PACKAGE_BUILD" > /dev/null ||
  { echo "FAIL: scripts/build-deb.sh $PACKAGE_BUILD" >&2; exit 1; }
# The tree's files, as a release tarball holds them: no .git, no build/.
unpacked_tree=$JOBLOG_PACKAGE_WORK/tarball/$PACKAGE-$VERSION
mkdir -p "$unpacked_tree"
bash "$JOBLOG_SOURCE/scripts/tree-files.sh" "$JOBLOG_SOURCE" |
  tar -C "$JOBLOG_SOURCE" --null --no-recursion -T - -cf - | tar -C "$unpacked_tree" -xf -
second=$JOBLOG_PACKAGE_WORK/second/elsewhere
bash "$unpacked_tree/scripts/build-deb.sh" "$second" > /dev/null ||
  { echo "FAIL: scripts/build-deb.sh $second in a tree without git" >&2; exit 1; }
check_eq "the source tree after two package builds (debian/, obj-*, files beside the tree)" \
  "$tree_before" "$(tree_state)"
[ -f "$PACKAGE_DEB" ] || { echo "FAIL: no $PACKAGE_DEB" >&2; exit 1; }

# Reproducible, with git or without: every result but the build's own records
# (.buildinfo with the build's environment, .changes with its checksum) is the
# same.
results=$(cd "$PACKAGE_BUILD" && ls "${PACKAGE}"*.deb "${PACKAGE}_$VERSION".dsc "${PACKAGE}_$VERSION".tar.*)
check_eq "results of the second build" "$results" \
  "$(cd "$second" && ls "${PACKAGE}"*.deb "${PACKAGE}_$VERSION".dsc "${PACKAGE}_$VERSION".tar.*)"
for result in $results; do
  if ! cmp -s "$PACKAGE_BUILD/$result" "$second/$result"; then
    check_fail "$result differs between two builds of the same tree:"$'\n'"$(
      diff <(dpkg-deb -c "$PACKAGE_BUILD/$result" 2>&1) <(dpkg-deb -c "$second/$result" 2>&1) | head -n 20)"
  fi
done

# The file list, with modes and owners.
doc=/usr/share/doc/$PACKAGE
expected=$(
  for dir in / /usr/ /usr/lib/ "$CUPS_SERVERBIN/" "$CUPS_SERVERBIN/filter/" /usr/share/ \
    /usr/share/doc/ "$doc/" /usr/share/ppd/ "$PPD_DIR/" "$CUPS_SERVERBIN/backend/" /usr/bin/ \
    /usr/share/man/ /usr/share/man/man1/ /usr/share/cups/ "${PPD_UPDATER%/*}/" /etc/ /etc/xdg/ \
    /etc/xdg/autostart/ /usr/share/joblog/; do
    echo "drwxr-xr-x root/root .$dir"
  done
  echo "-rwxr-xr-x root/root .$CUPS_SERVERBIN/filter/joblogfilter"
  # cupsd runs a backend of mode 0700 as root.
  echo "-rwx------ root/root .$CUPS_SERVERBIN/backend/joblog"
  echo "-rwxr-xr-x root/root ./usr/bin/joblog-pin"
  echo "-rw-r--r-- root/root ./usr/share/man/man1/joblog-pin.1.gz"
  echo "-rwxr-xr-x root/root ./usr/bin/joblog-pin-agent"
  echo "-rw-r--r-- root/root ./usr/share/man/man1/joblog-pin-agent.1.gz"
  echo "-rw-r--r-- root/root ./etc/xdg/autostart/joblog-pin-agent.desktop"
  echo "-rw-r--r-- root/root ./usr/share/joblog/joblog-policy.conf"
  echo "-rw-r--r-- root/root .$PPD_UPDATER"
  for file in README.md.gz admin.md.gz clients.md.gz changelog.gz copyright; do
    echo "-rw-r--r-- root/root .$doc/$file"
  done
  # Why lintian's remarks on the package do not apply, for lintian to read.
  for dir in /usr/share/lintian/ /usr/share/lintian/overrides/; do
    echo "drwxr-xr-x root/root .$dir"
  done
  echo "-rw-r--r-- root/root ./usr/share/lintian/overrides/$PACKAGE"
  tree_ppds | while read -r ppd; do echo "-rw-r--r-- root/root .$PPD_DIR/$ppd"; done
)
actual=$(dpkg-deb -c "$PACKAGE_DEB" | awk '{ print $1, $2, $6 }')
check_eq "the package's files (mode, owner, path)" "$(sort <<< "$expected")" "$(sort <<< "$actual")"

# What the files hold: the tree's PPDs, README, guides and copyright.
unpacked=$JOBLOG_PACKAGE_WORK/unpacked
dpkg-deb -x "$PACKAGE_DEB" "$unpacked"
while read -r ppd; do
  cmp -s "$JOBLOG_SOURCE/Filter/PPD/$ppd" "$unpacked$PPD_DIR/$ppd" ||
    check_fail "$PPD_DIR/$ppd in the package is not Filter/PPD/$ppd"
done < <(tree_ppds)
cmp -s "$JOBLOG_SOURCE/Backend/joblog-policy.conf" "$unpacked/usr/share/joblog/joblog-policy.conf" ||
  check_fail "/usr/share/joblog/joblog-policy.conf in the package is not Backend/joblog-policy.conf"
for guide in README.md docs/admin.md docs/clients.md; do
  zcat "$unpacked$doc/${guide##*/}.gz" 2> /dev/null | cmp -s - "$JOBLOG_SOURCE/$guide" ||
    check_fail "$doc/${guide##*/}.gz is not the tree's $guide"
done
cmp -s "$unpacked$doc/copyright" "$JOBLOG_SOURCE/debian/copyright" ||
  check_fail "$doc/copyright is not debian/copyright"
cmp -s "$unpacked$PPD_UPDATER" "$JOBLOG_SOURCE/debian/$PACKAGE.ppd-updater" ||
  check_fail "$PPD_UPDATER is not debian/$PACKAGE.ppd-updater"
# cups's trigger refreshes the queues when the updater's mtime is not the one
# it saw last: each version's is its own.
check_eq "the mtime of $PPD_UPDATER" \
  "$(dpkg-parsechangelog -l "$JOBLOG_SOURCE/debian/changelog" -S Timestamp)" "$(stat -c %Y "$unpacked$PPD_UPDATER")"
check_eq "the package's maintainer scripts" postinst \
  "$(dpkg-deb --ctrl-tarfile "$PACKAGE_DEB" | tar -t | sed 's|^\./||' | grep -E '^(pre|post)(inst|rm)$')"
filter=$unpacked$CUPS_SERVERBIN/filter/joblogfilter

# Control fields.
field() { dpkg-deb -f "$PACKAGE_DEB" "$1"; }
check_eq "Package" "$PACKAGE" "$(field Package)"
check_eq "Version (debian/changelog)" "$VERSION" "$(field Version)"
check_eq "CMake's project version" "$VERSION" "${JOBLOG_PROJECT_VERSION:-}"
check_eq "Architecture" "$ARCH" "$(field Architecture)"
for name in Maintainer Section Priority Installed-Size Description; do
  [ -n "$(field "$name")" ] || check_fail "no $name field"
done

# Depends: the package of every library the package's programs load (found
# where the dynamic linker finds it on this machine), and the packages of the
# CUPS filters that turn a job into PostScript before joblogfilter: pstops for
# PostScript, pdftopdf and pdftops for PDF. Nothing else.
# The package that holds a file; a library is found under /lib or /usr/lib,
# which on a merged /usr are one, and dpkg knows it by one of them.
owner() {
  local path
  for path in "$1" "${1#/usr}" "/usr$1"; do
    dpkg -S "$path" 2> /dev/null | head -n 1 | cut -d: -f1 | grep . && return 0
  done
  echo "no package holds $1" >&2
  return 1
}
needed=$(
  for program in "$filter" "$unpacked$CUPS_SERVERBIN/backend/joblog" "$unpacked/usr/bin/joblog-pin" \
    "$unpacked/usr/bin/joblog-pin-agent"; do
    readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | while read -r soname; do
      owner "$(ldd "$program" | awk -v soname="$soname" '$1 == soname { print $3 }')"
    done
  done
  for program in pstops pdftopdf pdftops; do
    owner "$CUPS_SERVERBIN/filter/$program"
  done
)
[ -n "$needed" ] || check_fail "found no package for any library of joblogfilter or any CUPS filter"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/[ :(].*//' | sed '/^$/d')
check_eq "the packages named in Depends ($(field Depends))" \
  "$(sort -u <<< "$needed")" "$(sort -u <<< "$depends")"

# The agent asks in KDE's kdialog or GNOME's zenity; either does.
check_eq "Recommends" "kdialog | zenity" "$(field Recommends)"

# lintian on the .changes checks the binary packages and the source package.
changes=$PACKAGE_BUILD/${PACKAGE}_${VERSION}_$ARCH.changes
lintian --fail-on error,warning "$changes" > "$JOBLOG_PACKAGE_WORK/lintian.log" 2>&1
status=$?
report=$(grep -v '^running with root privileges' "$JOBLOG_PACKAGE_WORK/lintian.log")
[ "$status" -eq 0 ] || check_fail "lintian $changes exits with $status:"$'\n'"$report"
if grep -q '^[EW]: ' <<< "$report"; then
  check_fail "lintian reports errors or warnings:"$'\n'"$report"
fi

checks_done
