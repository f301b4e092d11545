#!/usr/bin/env bash
# Builds TARGET of the page kernels' browser build in build-web-tests: the exactness tests
# (tests/wasm) or the benchmark (bench/wasm), both configured alike so that either script can
# follow the other without reconfiguring. Warnings stop the build when TROX_WERROR is ON.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: web-kernels-build.sh TARGET}
# The browser build's configuration wants the player's source, though the kernels never play.
libxmp=$(bash scripts/libxmp-source.sh build-web)
# emcc's optimiser needs Debian's Node.js modules; Debian's own Python starts emcc faster.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
emcmake cmake -S . -B build-web-tests -DCMAKE_BUILD_TYPE=Release -DTROX_VECTOR_KERNELS=OFF \
  -DTROX_TESTS=ON -DTROX_BENCH=ON -DTROX_WERROR="${TROX_WERROR:-OFF}" \
  -DTROX_LIBXMP_SOURCE="$PWD/$libxmp" >/dev/null
cmake --build build-web-tests -j2 --target "$target"
