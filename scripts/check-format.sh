#!/usr/bin/env bash
# The quick gate's layout check: every C++ file of the project is as clang-format (the
# project's .clang-format) lays it out. Lists the files that are not and fails; with --fix,
# lays them out in place.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = --fix ] && fix=1
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "$fix" = 1 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One clang-format for all files; it names each file it would change.
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "not laid out as .clang-format says (bash scripts/check-format.sh --fix lays them out):" >&2
  echo "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/  \1/p' | sort -u >&2
  exit 1
fi
echo "format: ${#files[@]} files laid out as .clang-format says"
