// Fuzz target: an object file from the input, loaded and drawn once in every shading mode.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/run_error.h"
#include "base/tables.h"
#include "engine3d/object3d.h"
#include "engine3d/renderer.h"
#include "graphics/surface.h"

namespace {

struct Pages {
    SurfaceBlock Target{}, Texture{}, Environment{};
    std::array<uint8_t, LineBufferBytes> Line{};
};

Pages& SetUp() {
    static Pages* pages = [] {
        BuildObjTables();
        auto* p = new Pages;
        for (uint32_t i = 0; i < PageBytes; ++i) {
            p->Texture[i] = static_cast<uint8_t>(i * 7);
            p->Environment[i] = static_cast<uint8_t>(i * 13 + i / 320);
        }
        LineBuffer = p->Line.data();
        Page3 = Surface{p->Environment.data()};
        return p;
    }();
    return *pages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Pages& pages = SetUp();
    Object3D obj;
    obj.FileName = "fuzz.o3d";
    // The first two bytes choose the scale; the rest is the object file.
    obj.Scale = size >= 2 ? static_cast<uint16_t>(data[0] | data[1] << 8) : 256;
    const std::span<const uint8_t> file =
        size >= 2 ? std::span<const uint8_t>(data + 2, size - 2) : std::span<const uint8_t>();
    try {
        LoadObjectBytes(obj, file);
    } catch (const RunError&) {
        return 0; // a malformed file is rejected, which is fine
    }
    obj.CentreX = 160;
    obj.CentreY = 100;
    FaceFraction = 1.0;
    SkipLastFace = false;
    const uint8_t modes[] = {0, 1, 2, 3, 8};
    for (uint8_t mode : modes) {
        ShadingMode = mode;
        obj.AngleX = static_cast<int16_t>(obj.AngleX + 91);
        obj.AngleY = static_cast<int16_t>(obj.AngleY + 173);
        obj.AngleZ = static_cast<int16_t>(obj.AngleZ + 259);
        DrawObject(obj, Surface{pages.Target.data()}, Surface{pages.Texture.data()});
    }
    for (uint32_t i = PageBytes; i < SegmentBytes; ++i)
        if (pages.Target[i] != 0) __builtin_trap(); // writes past the page must be dropped
    FreeObject(obj);
    return 0;
}
