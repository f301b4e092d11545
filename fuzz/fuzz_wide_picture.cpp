// Fuzzes LoadWidePicture with arbitrary file bytes.
#include <cstddef>
#include <cstdint>

#include "assets/pcx.h"
#include "base/run_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so both blocks are zeroed once and kept across runs; only their first 64000 bytes
    // may change from one input to the next.
    static SurfaceBlock first, second;
    try {
        LoadWidePictureFromMemory(Surface{first.data()}, Surface{second.data()}, data, size,
                                  "fuzz.pcx", 255, 200);
    } catch (const RunError&) {
    }
    // Every write past the pixels must be dropped, so any nonzero byte here ends the run with a
    // trap.
    for (size_t i = PageBytes; i < SegmentBytes; ++i)
        if (first[i] != 0 || second[i] != 0) __builtin_trap();
    return 0;
}
