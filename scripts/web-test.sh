#!/usr/bin/env bash
# Tests the show's page in a real browser: builds the site (scripts/web.sh --build-only),
# installs Debian's Chromium and the locked playwright-core, makes the native offline reference
# (every 50th frame at native size, the WAV file and the timeline of a whole run) and runs
# tests/web/page_test.js, which ends with a line "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh webtest
bash scripts/web.sh --build-only
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

reference=build-web/reference
rm -rf "$reference"
mkdir -p "$reference"
build/trox --data build-web/site/data --offline --frames "$reference/frames" --every 50 --raw \
  --wav "$reference/show.wav" --timeline "$reference/timeline.txt" --timeline-frames >/dev/null
node tests/web/page_test.js build-web/site "$reference"
