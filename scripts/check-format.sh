#!/usr/bin/env bash
# Checks that our own C++ sources (every *.cpp and *.h but the texts in
# corpus/ and the fuzz seeds) are formatted as .clang-format says, with
# clang-format 14; lists the files that are not and the command that fixes
# them. Exits non-zero when any file is not.
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
if ! command -v "$format" >/dev/null; then
  echo "check-format: clang-format is missing (scripts/ensure-packages.sh installs it)" >&2
  exit 1
fi

# Files under git, new ones included; a tree without git is searched instead.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' \
                         ':!:corpus/' ':!:fuzz/corpus/')
else
  mapfile -t files < <(find . \( -path './build*' -o -path ./out -o -path ./corpus \
                                 -o -path ./fuzz/corpus -o -path ./.git \) -prune -o \
                              -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi

# Each file is formatted to a pipe and compared, a few files at a time in
# parallel; a file deleted but not yet staged is skipped.
check='for file; do
  [ ! -f "$file" ] || "$0" --style=file "$file" | cmp -s - "$file" || echo "$file"
done'
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
                           xargs -0 -n 16 -P "$(nproc)" bash -c "$check" "$format" | sort)
[ ${#unformatted[@]} -eq 0 ] && exit 0

version=$("$format" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
echo "check-format: ${#unformatted[@]} file(s) not formatted as .clang-format says:" >&2
printf '  %s\n' "${unformatted[@]}" >&2
echo "Fix them with:" >&2
echo "  $format -i ${unformatted[*]}" >&2
if [ "$version" != 14 ]; then
  echo "(checked with clang-format $version; the tree is formatted with version 14)" >&2
fi
exit 1
