#!/usr/bin/env bash
# Builds what playing the show takes (the show, the setup program and the content generator,
# in build/) and writes the default data set into data/. The first argument is the package set
# scripts/install-deps.sh installs first (default: play).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh "${1:-play}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTROX_TESTS=OFF -DTROX_BENCH=OFF
cmake --build build -j2 --target trox trox-content trox-setup
build/content/trox-content data
