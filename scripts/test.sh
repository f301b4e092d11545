#!/usr/bin/env bash
# Builds the show with its tests and benchmarks in build-tests/ (apart from build/, which
# scripts/play.sh keeps) and runs the test suite (the README's test command).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-tests -j2
ctest --test-dir build-tests -j2 --output-on-failure
