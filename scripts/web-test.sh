#!/usr/bin/env bash
# Tests the show's page in real browsers: builds the site (scripts/web.sh --build-only),
# installs Debian's Chromium and Firefox ESR and the locked puppeteer-core (CDP for Chromium,
# WebDriver BiDi for Firefox), makes the native offline reference
# (every 50th frame at native size, the WAV file and the timeline of a whole run) and runs
# tests/web/page_test.js in both engines (TROX_ENGINES=chromium or firefox picks one), which
# ends with a line "N passed, N failed". --native DIR takes the native programs from the CMake
# build in DIR (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
native=build
if [ "${1:-}" = --native ]; then native=${2:?--native needs a build folder}; fi
bash scripts/install-deps.sh webtest
bash scripts/web.sh --build-only --native "$native"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

reference=build-web/reference
rm -rf "$reference"
mkdir -p "$reference"
"$native/trox" --data build-web/site/data --offline --frames "$reference/frames" --every 50 --raw \
  --wav "$reference/show.wav" --timeline "$reference/timeline.txt" --timeline-frames >/dev/null
node tests/web/page_test.js build-web/site "$reference"
