// Fuzzes LoadVesaPicture with arbitrary file bytes, under each window granularity.
#include <cstddef>
#include <cstdint>

#include "assets/vesa_picture.h"
#include "base/run_error.h"
#include "graphics/vesa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint16_t granularities[] = {64, 32, 16, 8, 4};
    VesaGranularityKb = granularities[size % 5];
    InitVesa();
    try {
        LoadVesaPictureFromMemory(data, size, "fuzz.pcx", 255, 3);
    } catch (const RunError&) {
    }
    return 0;
}
