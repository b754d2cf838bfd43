#!/usr/bin/env bash
# Builds the Debian package printer-driver-zelvo, binary and source, with
# Debian's own tools:
#   scripts/build-deb.sh [OUTDIR]        (default: build/deb in the tree)
# The tree's files (scripts/tree-files.sh) are copied to
# OUTDIR/printer-driver-zelvo-VERSION and the package is built there, so the
# build leaves nothing in the source tree, and dpkg-buildpackage's results,
# which land beside the tree it builds, land in OUTDIR. The copy is removed
# afterwards; the source package holds the same files.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out_dir=${1:-$source_dir/build/deb}

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
package=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Source)

mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
case $out_dir/ in
  "$source_dir"/build/*) ;;
  "$source_dir"/*) echo "build-deb: $out_dir is inside the source tree but not under build/" >&2; exit 1 ;;
esac
copy=$out_dir/$package-$version
rm -rf "$copy"
rm -f "$out_dir/${package}"_* "$out_dir/${package}"-dbgsym_*
mkdir -p "$copy"

# The tree's files only (git's tracked files in a checkout, everything but
# build/ in an unpacked tarball), so scratch files never go into a package.
bash "$source_dir/scripts/tree-files.sh" "$source_dir" |
  tar -C "$source_dir" --null --no-recursion -T - -cf - | tar -C "$copy" -xf -

# A make above this one (make deb) would hand its jobserver down through the
# environment; the package's own make runs on its own.
unset MAKEFLAGS MFLAGS MAKELEVEL
(cd "$copy" && dpkg-buildpackage --no-sign -sa) > "$out_dir/build.log" 2>&1 || {
  tail -n 40 "$out_dir/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed; the whole log is $out_dir/build.log" >&2
  exit 1
}
rm -rf "$copy"
ls "$out_dir/${package}_${version}"_*.deb
