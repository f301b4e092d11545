#!/usr/bin/env bash
# Builds the show, writes the default data set into data/ and plays the show. Any arguments
# are passed on to trox (for example --fullscreen, or /B to let Esc end a scene).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j2
build/content/trox-content data
exec build/trox --data data "$@"
