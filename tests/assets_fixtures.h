// Small picture and font files built in code for the loader tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/run_error.h"

namespace fixtures {

// The run-length code of a pixel stream, the simplest valid way: values below C0h as they are,
// the others as runs of one.
inline std::vector<uint8_t> EncodePixels(const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    for (const uint8_t v : pixels) {
        if (v >= 0xC0) out.push_back(0xC1);
        out.push_back(v);
    }
    return out;
}

// The run-length code of a pixel stream as a paint program writes it: equal neighbours as runs
// of up to 63, lone values below C0h as they are.
inline std::vector<uint8_t> EncodeRuns(const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < pixels.size();) {
        size_t n = 1;
        while (i + n < pixels.size() && n < 63 && pixels[i + n] == pixels[i])
            ++n;
        if (n == 1 && pixels[i] < 0xC0) {
            out.push_back(pixels[i]);
        } else {
            out.push_back(static_cast<uint8_t>(0xC0 + n));
            out.push_back(pixels[i]);
        }
        i += n;
    }
    return out;
}

// A PCX file: a header with the window (the other fields as a paint program writes them), the
// given encoded pixel data, the palette marker and a palette whose entry i is (4i, 4i + 1,
// 255 - i) unless one is given.
inline std::vector<uint8_t> MakePcx(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax,
                                    const std::vector<uint8_t>& encoded,
                                    std::vector<uint8_t> palette = {}) {
    std::vector<uint8_t> file(128, 0);
    file[0] = 0x0A;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    auto put16 = [&](size_t at, int16_t v) {
        file[at] = static_cast<uint8_t>(v & 0xFF);
        file[at + 1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
    };
    put16(4, xMin);
    put16(6, yMin);
    put16(8, xMax);
    put16(10, yMax);
    file[65] = 1;
    put16(66, static_cast<int16_t>(xMax - xMin + 1));
    for (const uint8_t b : encoded)
        file.push_back(b);
    file.push_back(0x0C);
    if (palette.empty()) {
        for (int i = 0; i < 256; ++i) {
            palette.push_back(static_cast<uint8_t>(4 * i));
            palette.push_back(static_cast<uint8_t>(4 * i + 1));
            palette.push_back(static_cast<uint8_t>(255 - i));
        }
    }
    for (const uint8_t b : palette)
        file.push_back(b);
    return file;
}

struct GlyphSpec {
    uint8_t Code = 0;
    uint8_t LastColumn = 0;
    std::vector<uint8_t> Pixels; // column by column; (LastColumn + 1) x (LastRow + 1)
};

// A .fnt file with the given glyphs (GlyphCount = glyphs + 1) and palette entry i = (i % 64,
// (2i) % 64, 63 - i % 64).
inline std::vector<uint8_t> MakeFont(uint8_t lastRow, const std::vector<GlyphSpec>& glyphs) {
    std::vector<uint8_t> file(1068, 0);
    file[1] = lastRow;
    file[3] = static_cast<uint8_t>(glyphs.size() + 1);
    for (int i = 0; i < 256; ++i) {
        file[300 + 3 * i] = static_cast<uint8_t>(i % 64);
        file[301 + 3 * i] = static_cast<uint8_t>((2 * i) % 64);
        file[302 + 3 * i] = static_cast<uint8_t>(63 - i % 64);
    }
    for (const GlyphSpec& g : glyphs) {
        file.push_back(g.Code);
        file.push_back(g.LastColumn);
        file.insert(file.end(), g.Pixels.begin(), g.Pixels.end());
    }
    return file;
}

// A glyph whose pixel (col, row) is Pixel(col, row).
inline GlyphSpec MakeGlyph(uint8_t code, uint8_t lastColumn, uint8_t lastRow,
                           const std::function<uint8_t(int, int)>& pixel) {
    GlyphSpec g{code, lastColumn, {}};
    for (int col = 0; col <= lastColumn; ++col)
        for (int row = 0; row <= lastRow; ++row)
            g.Pixels.push_back(pixel(col, row));
    return g;
}

// Runs Load and returns the run-time error it ended with (code 0 if it returned).
inline RunError RunErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const RunError& error) {
        return error;
    }
    return RunError(0, "", "");
}

} // namespace fixtures
