#!/usr/bin/env bash
# Measures the show's page in Chromium beside the native program (build/trox), in one run: the
# whole show in the deterministic mode as a multiple of real time, the seeks a jump back makes,
# and the site's size gzipped (bench/web_bench.js); then the page's longest block while it seeks
# to each scene, takes the chapter keys, starts and opens at a moment, in Chromium and Firefox
# (bench/web_seek_bench.js).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh webtest
bash scripts/web.sh --build-only
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
NODE_PATH=$PWD/tests/web/node_modules node bench/web_bench.js build-web/site --native build/trox
NODE_PATH=$PWD/tests/web/node_modules node bench/web_seek_bench.js build-web/site
