#!/usr/bin/env bash
# The quick gate's fault check: clang-tidy with the project's .clang-tidy (checks that find real
# faults, not style) over every source of the show's layers, the program shell and the setup
# program, two at a time. Takes the compile commands of a CMake build (default build-tests).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tests}
[ -f "$build/compile_commands.json" ] || { echo "$0: no $build/compile_commands.json" >&2; exit 1; }
mapfile -t files < <(git ls-files 'base/*.cpp' 'platform/*.cpp' 'graphics/*.cpp' 'assets/*.cpp' \
  'effects/*.cpp' 'engine3d/*.cpp' 'sound/*.cpp' 'show/*.cpp' 'program/*.cpp' 'setup/*.cpp' |
  grep -v -e '^platform/web/' -e '^program/web_main\.cpp$')
printf '%s\n' "${files[@]}" |
  xargs -P 2 -n 8 clang-tidy -p "$build" --quiet 2> >(grep -v -e 'warnings generated' >&2)
echo "tidy: ${#files[@]} files without a finding"
