// Detecting the processor's vector instructions once, and the cap tests set.
#include "base/simd_level.h"

#include <algorithm>

namespace {

SimdLevel Detect() {
#if TROX_X86_KERNELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi2"))
        return SimdLevel::Avx512;
    return SimdLevel::Sse2;
#elif TROX_WASM_KERNELS
    // A browser build with SIMD128 runs only where the browser has it.
    return SimdLevel::Simd128;
#else
    return SimdLevel::Plain;
#endif
}

const SimdLevel Available = Detect();
SimdLevel Cap = SimdLevel::Simd128;

} // namespace

// Before this file's initialisation runs, the plain tier (0) is in use, which is always safe.
SimdLevel ActiveLevel = Available;

SimdLevel AvailableSimdLevel() {
    return Available;
}

SimdLevel LimitSimdLevel(SimdLevel limit) {
    const SimdLevel previous = Cap;
    Cap = limit;
    ActiveLevel = std::min(Available, Cap);
    return previous;
}
