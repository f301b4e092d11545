#!/usr/bin/env bash
# Builds what playing the show takes (in build/), writes the default data set into data/ and
# plays the show. Any arguments are passed on to trox (for example --fullscreen, or /B to let
# Esc skip ahead to the next part).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-show.sh play
exec build/trox --data data "$@"
