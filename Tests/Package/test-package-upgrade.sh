#!/usr/bin/env bash
# Upgrades the package on a print server with queues in use, three times, and
# checks that cups's refresh (the package's ppd-updater) gives every queue the
# new PPD with the defaults its admin set, each time: upgrade-steps.sh, run
# in a system of its own made from this machine's (isolated-root.sh), whose
# cupsd and dpkg are not this machine's. Version N is package.build's; N+1,
# N+2 and N+3 are built here from copies of the tree, each with a changelog
# entry a day after the one before and its version as *FileVersion in every
# PPD. Needs root (namespaces, mounts) and Debian's cups, whose trigger runs
# the refresh; skipped without root.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/package.sh"

skip_unless_root "an isolated system with its own dpkg and cupsd needs root"
[ -f "$PACKAGE_DEB" ] || { echo "FAIL: no package at $PACKAGE_DEB (package.build makes it)" >&2; exit 1; }
grep -q -s ppd-updaters /var/lib/dpkg/info/cups.triggers ||
  { echo "FAIL: Debian's cups, whose trigger refreshes the queues' PPDs, is not installed" \
    "(scripts/install-deps.sh test installs it)" >&2; exit 1; }
for tool in setpriv unshare; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool (util-linux) is missing" >&2; exit 1; }
done

work=$JOBLOG_PACKAGE_WORK/upgrade
rm -rf "$work"
mkdir -p "$work"
timestamp=$(dpkg-parsechangelog -l "$JOBLOG_SOURCE/debian/changelog" -S Timestamp)
distribution=$(dpkg-parsechangelog -l "$JOBLOG_SOURCE/debian/changelog" -S Distribution)
maintainer=$(dpkg-parsechangelog -l "$JOBLOG_SOURCE/debian/changelog" -S Maintainer)

# build_version STEP: the package of version N.STEP, dated STEP days after
# N, with that version as the *FileVersion of its PPDs.
build_version() {
  local step=$1 version=$VERSION.$1 tree=$work/tree-$1
  mkdir -p "$tree"
  bash "$JOBLOG_SOURCE/scripts/tree-files.sh" "$JOBLOG_SOURCE" |
    tar -C "$JOBLOG_SOURCE" --null --no-recursion -T - -cf - | tar -C "$tree" -xf -
  {
    printf '%s (%s) %s; urgency=medium\n\n' "$PACKAGE" "$version" "$distribution"
    printf '  * A build of the upgrade test: its PPDs say *FileVersion: "%s".\n\n' "$version"
    printf ' -- %s  %s\n\n' "$maintainer" "$(date -u -R -d "@$((timestamp + step * 86400))")"
    cat "$tree/debian/changelog"
  } > "$tree/changelog" && mv "$tree/changelog" "$tree/debian/changelog"
  sed -i "s/^\*FileVersion: .*/*FileVersion: \"$version\"/" "$tree"/Filter/PPD/*.ppd
  bash "$tree/scripts/build-deb.sh" "$work/deb-$step" > /dev/null && rm -rf "$tree"
}

pids=()
for step in 1 2 3; do
  build_version "$step" &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  wait "${pids[i]}" || { echo "FAIL: building version $VERSION.$((i + 1)) (log: $work/deb-$((i + 1))/build.log)" >&2; exit 1; }
done
debs=("$PACKAGE_DEB")
for step in 1 2 3; do
  debs+=("$work/deb-$step/${PACKAGE}_$VERSION.${step}_$ARCH.deb")
done

bash "$here/isolated-root.sh" "$work" bash "$here/upgrade-steps.sh" "${debs[@]}"
