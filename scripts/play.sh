#!/usr/bin/env bash
# Builds what playing the show takes (the show and the content generator, in build/), writes
# the default data set into data/ and plays the show. Any arguments are passed on to trox (for
# example --fullscreen, or /B to let Esc end a scene).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTROX_TESTS=OFF -DTROX_BENCH=OFF
cmake --build build -j2 --target trox trox-content trox-setup
build/content/trox-content data
exec build/trox --data data "$@"
