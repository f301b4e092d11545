// Which vector instructions the fast page operations use on this machine.
#pragma once

// The tiers of the page operations' kernels, from plain C++ up. A tier is used only when the
// processor has it; each tier gives the same bytes as the plain one.
enum class SimdLevel {
    Plain,   // portable C++, any processor
    Sse2,    // x86-64 baseline: 128-bit vectors
    Avx512,  // 512-bit vectors with byte and word lanes and byte permutes (AVX-512 F, BW, VL,
             // DQ and VBMI) and BMI2
    Simd128, // WebAssembly's 128-bit vectors (the browser build). A build has the x86 tiers or
             // this one, never both; in the browser build a cap below it means the plain tier.
};

// The tier the operations use: the best one this processor has, unless a lower limit was set.
// (Read once per operation; kept inline, as the small triangle fillers ask for it per triangle.)
extern SimdLevel ActiveLevel;
inline SimdLevel ActiveSimdLevel() {
    return ActiveLevel;
}

// The best tier this processor has.
SimdLevel AvailableSimdLevel();

// Caps the tier the operations use at Limit (tests run every tier this way); returns the
// previous cap. The cap starts at the highest tier, so by default the best one available is used.
SimdLevel LimitSimdLevel(SimdLevel limit);

// True where the x86-64 kernels are compiled in (GCC or Clang on x86-64). Defining it as 0
// builds the plain versions alone, as on any other processor.
#ifndef TROX_X86_KERNELS
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TROX_X86_KERNELS 1
#else
#define TROX_X86_KERNELS 0
#endif
#endif

// True where the WebAssembly SIMD128 kernels are compiled in (a browser build made with
// -msimd128). Defining it as 0 builds the plain versions alone.
#ifndef TROX_WASM_KERNELS
#if defined(__wasm_simd128__)
#define TROX_WASM_KERNELS 1
#else
#define TROX_WASM_KERNELS 0
#endif
#endif

// True when this build has the kernels of tier Level (the plain tier is always there).
constexpr bool SimdLevelBuiltIn(SimdLevel level) {
    switch (level) {
    case SimdLevel::Plain:
        return true;
    case SimdLevel::Sse2:
    case SimdLevel::Avx512:
        return TROX_X86_KERNELS != 0;
    case SimdLevel::Simd128:
        return TROX_WASM_KERNELS != 0;
    }
    return false;
}

#if TROX_X86_KERNELS
// Marks a function whose body may use the instructions of the Avx512 tier; call it only when
// ActiveSimdLevel() is Avx512.
#define TROX_AVX512_TARGET                                                                         \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi,bmi2")))
#endif
