#!/bin/bash
# Fails, listing every file that differs from what `make format` would make
# of it, when a C or C++ file that git tracks is not in the tree's style
# (.clang-format at the root).
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2
command -v clang-format > /dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }

unformatted=()
while IFS= read -r -d '' file; do
    clang-format --style=file --dry-run -Werror "$file" > /dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')

if [ ${#unformatted[@]} -ne 0 ]; then
    echo "check-format: ${#unformatted[@]} files are not formatted (make format):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "check-format: every C and C++ file is formatted"
