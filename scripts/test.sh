#!/usr/bin/env bash
# Builds the show with its tests and benchmarks in build-tests/ (apart from build/, which
# scripts/play.sh keeps) and runs the test suite (the README's test command): the quick unit
# tests first, then the rest (whole runs, the window, videos, the package's files).
#   --quick  the unit tests only (ctest -L unit: in-process, under two minutes)
#   --rest   every other test (what --quick leaves out), on the build already made
# TROX_WERROR=ON in the environment builds with warnings as errors (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
tiers=(unit rest)
case "${1:-}" in
  --quick) tiers=(unit) ;;
  --rest) tiers=(rest) ;;
  '') ;;
  *) echo "usage: $0 [--quick|--rest]" >&2; exit 64 ;;
esac
bash scripts/install-deps.sh
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROX_WERROR="${TROX_WERROR:-OFF}"
cmake --build build-tests -j2
for tier in "${tiers[@]}"; do
  if [ "$tier" = unit ]; then
    ctest --test-dir build-tests -j2 -L unit --output-on-failure
  else
    ctest --test-dir build-tests -j2 -LE unit --output-on-failure
  fi
done
