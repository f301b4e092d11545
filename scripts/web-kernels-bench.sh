#!/usr/bin/env bash
# Times the page kernels in Chromium under the plain and the SIMD128 tier, side by side: builds
# bench/wasm for WebAssembly (in build-web-tests) and runs it (bench/web_kernels_bench.js).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh webtest
bash scripts/web-kernels-build.sh trox_kernels_bench
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
NODE_PATH=$PWD/tests/web/node_modules node bench/web_kernels_bench.js build-web-tests/bench/wasm
