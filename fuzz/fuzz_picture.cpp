// Fuzzes LoadPicture with arbitrary file bytes: a file is loaded or ends the run with a
// run-time error, and nothing outside the Surface is touched.
#include <cstddef>
#include <cstdint>

#include "assets/pcx.h"
#include "base/run_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SurfaceBlock block;
    try {
        LoadPictureFromMemory(Surface{block.data()}, data, size, "fuzz.pcx", 255, 7);
    } catch (const RunError&) {
    }
    for (size_t i = PageBytes; i < SegmentBytes; ++i)
        if (block[i] != 0) __builtin_trap();
    return 0;
}
