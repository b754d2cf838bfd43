#!/bin/bash
# Fails, listing every file that differs from what `make format` would make
# of it, when a C or C++ file of the tree (scripts/tree-files.sh) is not in the
# tree's style (.clang-format at the root); fails too when it finds no file,
# since then it has checked nothing.
set -u
tree_files=$(cd "$(dirname "$0")/../../scripts" && pwd)/tree-files.sh
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2
command -v clang-format > /dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }

checked=0
unformatted=()
while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    clang-format --style=file --dry-run -Werror "$file" > /dev/null 2>&1 || unformatted+=("$file")
done < <(bash "$tree_files" . '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')

if [ "$checked" -eq 0 ]; then
    echo "check-format: found no C or C++ file in $root to check" >&2
    exit 1
fi

if [ ${#unformatted[@]} -ne 0 ]; then
    echo "check-format: ${#unformatted[@]} files are not formatted (make format):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "check-format: all $checked C and C++ files are formatted"
