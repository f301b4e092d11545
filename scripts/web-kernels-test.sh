#!/usr/bin/env bash
# Checks the browser build's SIMD128 page kernels byte for byte against the plain ones: builds
# the exactness tests for WebAssembly (tests/wasm, in build-web-tests) and runs them under
# Node.js. Ends with a line "N passed, N failed" and exits non-zero when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh webkernels
bash scripts/web-kernels-build.sh trox_kernel_tests

log=build-web-tests/kernel-tests.log
status=0
# Node 20 runs emscripten 3.1.6's output only without its own fetch.
node --no-experimental-fetch build-web-tests/tests/wasm/trox_kernel_tests.js "$@" | tee "$log" ||
  status=$?
passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log" | tail -1)
failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below:.*/\1/p' "$log" | tail -1)
ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$log" | tail -1)
passed=${passed:-0}
failed=${failed:-0}
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
  # The run ended before GoogleTest could count (a crash): every test it did not pass failed.
  failed=$(( ${ran:-1} > passed ? ${ran:-1} - passed : 1 ))
fi
echo "$passed passed, $failed failed"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
