// The rotozoom family and the quadrant mirror: the vector kernels where the processor has them,
// otherwise the plain effects. (In the browser only the mirror has a SIMD128 kernel: without a
// gather, the rotozoom's rows built in three sweeps run no faster there than the plain ones.)
#include "effects/rotozoom.h"

#include <array>
#include <cstring>

#include "base/simd_level.h"
#include "base/tables.h"
#include "effects/reference/reference_effects.h"
#include "effects/wasm/mirror_wasm.h"
#include "effects/x86/rotozoom_x86.h"

namespace {

[[maybe_unused]] constexpr int TileSize = 128; // the x86 kernels gather a tile this wide

// The product of two 16-bit values, modulo 65536.
[[maybe_unused]] constexpr uint16_t Mul16(int32_t a, uint32_t b) {
    return static_cast<uint16_t>(static_cast<uint32_t>(a) * b);
}

#if TROX_X86_KERNELS
// The per-call work of a member: the step vector, the tile gathered into one 16 KiB block, and
// every row's coordinates before its first step (with the wave, for the wave members); then the
// rows themselves by the tier's kernel.
void RotoPass(X86::RotoWrite write, bool wave, Surface src, Surface dst, int16_t angle,
              double scale, int16_t centreX, int16_t centreY, int16_t phase) {
    const uint16_t origin = wave ? WavyRotoTileOrigin : RotoTileOrigin;
    alignas(64) std::array<uint8_t, TileSize * TileSize> tile;
    for (int v = 0; v < TileSize; ++v)
        std::memcpy(tile.data() + v * TileSize, src.Bytes + v * 320 + origin, TileSize);

    const int a = static_cast<uint16_t>(angle) % AngleSteps;
    const auto du = static_cast<uint16_t>(RoundHalfAway(CosTable[a] * scale));
    const auto dv = static_cast<uint16_t>(RoundHalfAway(SinTable[a] * scale));
    uint16_t accU = Mul16(-centreY - 1, du), accV = Mul16(-centreY - 1, dv);
    const uint16_t rowX = Mul16(-centreX, du), rowY = Mul16(-centreX, dv);

    const bool quadrant = write == X86::RotoWrite::Always;
    const int rows = quadrant ? 100 : 200;
    std::array<uint16_t, 200> startX, startY;
    for (int r = 0; r < rows; ++r) {
        accU = static_cast<uint16_t>(accU + du);
        accV = static_cast<uint16_t>(accV + dv);
        auto x = static_cast<uint16_t>(rowX - accV);
        auto y = static_cast<uint16_t>(rowY + accU);
        if (wave) {
            const auto phaseBits = static_cast<uint16_t>(phase);
            const int sinIndex = static_cast<uint16_t>(2 * r + phaseBits) % AngleSteps;
            const int cosIndex = static_cast<uint16_t>(4 * phaseBits + r) % AngleSteps;
            x = static_cast<uint16_t>(x + Mul16(SinTable[sinIndex], 64));
            y = static_cast<uint16_t>(y + Mul16(CosTable[cosIndex], 128));
        }
        startX[static_cast<size_t>(r)] = x;
        startY[static_cast<size_t>(r)] = y;
    }
    // The n-th step of a row lands on column n - 1 (plain members) or n (wave members).
    const X86::RotoRows job{
        tile.data(), startX.data(), startY.data(), du,
        dv,          rows,          wave ? 1 : 0,  quadrant ? 159 : (wave ? 319 : 320),
        dst.Bytes};
    if (ActiveSimdLevel() == SimdLevel::Avx512) {
        X86::RotoRowsAvx512(job, write);
    } else {
        X86::RotoRowsSse2(job, write);
    }
}

bool UseKernels() {
    return ActiveSimdLevel() != SimdLevel::Plain;
}
#endif

} // namespace

void RotoZoom(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
              int16_t centreY) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS
    if (UseKernels())
        return RotoPass(X86::RotoWrite::Opaque1, false, src, dst, angle, scale, centreX, centreY,
                        0);
#endif
    Reference::RotoZoom(src, dst, angle, scale, centreX, centreY);
}

void WavyRotoZoom(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                  int16_t centreY, int16_t phase) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS
    if (UseKernels())
        return RotoPass(X86::RotoWrite::Opaque12, true, src, dst, angle, scale, centreX, centreY,
                        phase);
#endif
    Reference::WavyRotoZoom(src, dst, angle, scale, centreX, centreY, phase);
}

void WavyRotoQuadrant(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                      int16_t centreY, int16_t phase) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS
    if (UseKernels())
        return RotoPass(X86::RotoWrite::Always, true, src, dst, angle, scale, centreX, centreY,
                        phase);
#endif
    Reference::WavyRotoQuadrant(src, dst, angle, scale, centreX, centreY, phase);
}

void RotoMaskAdd(Surface src, Surface dst, int16_t angle, double scale, int16_t centreX,
                 int16_t centreY) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS
    if (UseKernels())
        return RotoPass(X86::RotoWrite::MaskAdd, false, src, dst, angle, scale, centreX, centreY,
                        0);
#endif
    Reference::RotoMaskAdd(src, dst, angle, scale, centreX, centreY);
}

void MirrorQuadrants(Surface target) {
    if (SkipPageDrawing) return;
#if TROX_X86_KERNELS
    switch (ActiveSimdLevel()) {
    case SimdLevel::Avx512:
        return X86::MirrorQuadrantsAvx512(target.Bytes);
    case SimdLevel::Sse2:
        return X86::MirrorQuadrantsSse2(target.Bytes);
    default:
        break;
    }
#endif
#if TROX_WASM_KERNELS
    if (ActiveSimdLevel() == SimdLevel::Simd128) return Wasm::MirrorQuadrants(target.Bytes);
#endif
    Reference::MirrorQuadrants(target);
}
