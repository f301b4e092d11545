#!/usr/bin/env bash
# Times the page kernels in Chromium under the plain and the SIMD128 tier, side by side: builds
# bench/wasm for WebAssembly (in build-web-tests) and runs it (bench/web_kernels_bench.js).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh webtest
libxmp=$(bash scripts/libxmp-source.sh build-web)
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
emcmake cmake -S . -B build-web-tests -DCMAKE_BUILD_TYPE=Release -DTROX_VECTOR_KERNELS=OFF \
  -DTROX_TESTS=ON -DTROX_BENCH=ON -DTROX_LIBXMP_SOURCE="$PWD/$libxmp" >/dev/null
cmake --build build-web-tests -j2 --target trox_kernels_bench
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
NODE_PATH=$PWD/tests/web/node_modules node bench/web_kernels_bench.js build-web-tests/bench/wasm
