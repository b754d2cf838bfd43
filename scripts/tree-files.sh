#!/usr/bin/env bash
# Lists the files of the source tree, NUL-terminated and relative to its root,
# for what must see the same files whether or not git is there (make format,
# the format test, the Debian package):
#   scripts/tree-files.sh ROOT [PATTERN...]
# In a git checkout whose top is ROOT: the files git tracks, as they are in the
# working tree (a tracked file deleted there is left out). Elsewhere (a release
# tarball, the Debian source package): every file below ROOT but those under
# build/. With patterns ('*.cpp', 'Filter/PPD/*.ppd'), only the paths that
# match one of them; a * matches across directories, as in git's pathspecs.
set -euo pipefail

root=$(cd "${1:?usage: tree-files.sh ROOT [PATTERN...]}" && pwd -P)
shift

all_files() {
  local top
  top=$(git -C "$root" rev-parse --show-toplevel 2> /dev/null || true)
  if [ -n "$top" ] && [ "$(cd "$top" && pwd -P)" = "$root" ]; then
    git -C "$root" ls-files -z --cached
  else
    (cd "$root" && find . -path ./build -prune -o \( -type f -o -type l \) -print0) |
      while IFS= read -r -d '' file; do printf '%s\0' "${file#./}"; done
  fi
}

all_files | while IFS= read -r -d '' file; do
  [ -e "$root/$file" ] || [ -L "$root/$file" ] || continue
  if [ $# -gt 0 ]; then
    matched=no
    for pattern in "$@"; do
      # shellcheck disable=SC2053  # the pattern is a glob on purpose
      [[ $file == $pattern ]] && { matched=yes; break; }
    done
    [ "$matched" = yes ] || continue
  fi
  printf '%s\0' "$file"
done
