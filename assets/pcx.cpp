// The PCX picture loaders.
#include "assets/pcx.h"

#include <vector>

#include "assets/byte_reader.h"
#include "base/data_files.h"
#include "base/run_error.h"
#include "graphics/palette.h"
#include "platform/platform.h"

// Each window word is read as signed, so a header word of 0xFFFF becomes -1 and fails the window
// check in CheckPicture.
PcxWindow ReadPcxWindow(const uint8_t* header) {
    PcxWindow window;
    window.XMin = static_cast<int16_t>(Le16(header + 4));
    window.YMin = static_cast<int16_t>(Le16(header + 6));
    window.XMax = static_cast<int16_t>(Le16(header + 8));
    window.YMax = static_cast<int16_t>(Le16(header + 10));
    return window;
}

namespace {

// Checks what the decoder relies on: the size limits and a window inside Width x 200.
PcxWindow CheckPicture(const uint8_t* bytes, size_t size, int width, const std::string& name,
                       const std::string& where) {
    // The memory loaders take any Size, so this check applies even when the bytes did not come
    // through ReadDataFile's 65535-byte limit.
    if (size >= PcxMaximumBytes)
        FailRun(DiskReadError, where,
                name + ": file is 64 KiB or larger (" + std::to_string(size) + " bytes)");
    // LoadPicturePalette reads the last 768 bytes, so this check keeps that palette after the
    // 128-byte header.
    if (size < PcxMinimumBytes)
        FailRun(DiskReadError, where,
                name + ": file is shorter than a header and a palette (" + std::to_string(size) +
                    " of 896 bytes)");
    const PcxWindow w = ReadPcxWindow(bytes);
    // Width is 320 for LoadPicture and 640 for LoadWidePicture, while the height is always 200.
    if (w.XMin < 0 || w.YMin < 0 || w.XMax >= width || w.YMax >= ScreenHeight)
        FailRun(DiskReadError, where,
                name + ": picture window (" + std::to_string(w.XMin) + ", " +
                    std::to_string(w.YMin) + ") to (" + std::to_string(w.XMax) + ", " +
                    std::to_string(w.YMax) + ") does not fit " + std::to_string(width) + " x 200");
    return w;
}

// Decodes the pixel data as one stream from offset 128 and hands each pixel (X, Y, value) to
// Put, including transparent ones. Decoding starts at column 320 of row YMin, later rows start
// at XMin, and it stops once a pixel byte or a whole run has taken Y past YMax. Data that ends
// before then is malformed: nothing past the file's last byte is read.
template <typename PutFn>
void DecodePicture(const uint8_t* bytes, size_t size, const PcxWindow& w, const std::string& name,
                   const std::string& where, PutFn put) {
    // For a window of (0, 0) to (319, 199): the first pixel goes to (320, 0), and step then moves
    // to (0, 1). Rows 1 to 199 take 320 pixels each, so 1 + 199 x 320 pixels are drawn before y
    // reaches 200 and the loop stops.
    size_t p = PcxHeaderBytes;
    int x = ScreenWidth;
    int y = w.YMin;
    auto step = [&] {
        if (++x > w.XMax) {
            ++y;
            x = w.XMin;
        }
    };
    auto ended = [&] {
        FailRun(DiskReadError, where, name + ": pixel data ends before the picture is complete");
    };
    // The loop tests y only after a whole code, so a run that crosses YMax still hands its
    // remaining pixels, with y past YMax, to Put.
    do {
        // Each byte is bounds-checked before it is read, so a short file fails here instead of
        // reading past Size.
        if (p >= size) ended();
        const uint8_t code = bytes[p];
        if (code < 0xC0) {
            put(x, y, code);
            step();
        } else {
            // A run code always needs a second byte, its value.
            if (++p >= size) ended();
            const uint8_t value = bytes[p];
            // The count is 0 to 63, so code 0xC0 draws nothing but still takes its value byte.
            for (int count = code - 0xC0; count > 0; --count) {
                put(x, y, value);
                step();
            }
        }
        ++p;
    } while (y <= w.YMax);
}

// Loads palette entries 0..Last from the end of the file into PicturePalette and the DAC.
void LoadPicturePalette(const uint8_t* bytes, size_t size, uint8_t last, uint8_t base) {
    // The palette is found from the file's end, not from where the pixel data stopped, and the
    // marker byte before it is not checked.
    const uint8_t* palette = bytes + size - PcxPaletteBytes;
    for (unsigned l = 0; l <= last; ++l) {
        // Dividing by 4 turns 8-bit levels into the DAC's 6-bit ones, for example 255 becomes 63.
        const auto r = static_cast<uint8_t>(palette[3 * l] / 4);
        const auto g = static_cast<uint8_t>(palette[3 * l + 1] / 4);
        const auto b = static_cast<uint8_t>(palette[3 * l + 2] / 4);
        PicturePalette[l] = Rgb6{r, g, b};
        // The cast wraps the DAC index, for example Base 200 with entry 100 gives DAC entry 44.
        SetColor(static_cast<uint8_t>(base + l), r, g, b);
    }
}

} // namespace

void LoadPictureFromMemory(Surface target, const uint8_t* bytes, size_t size,
                           const std::string& name, uint8_t last, uint8_t base) {
    const std::string where = "LoadPicture";
    const PcxWindow window = CheckPicture(bytes, size, ScreenWidth, name, where);
    DecodePicture(bytes, size, window, name, where, [&](int x, int y, uint8_t v) {
        // Transparency is tested on the file's value before Base is added, so the drawn colour
        // Base + 255 never appears.
        if (v != 255)
            PutPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                     static_cast<uint8_t>(base + v), target);
    });
    // The palette is set only after every pixel is drawn, so a decoding error leaves the DAC
    // untouched.
    LoadPicturePalette(bytes, size, last, base);
}

void LoadWidePictureFromMemory(Surface first, Surface second, const uint8_t* bytes, size_t size,
                               const std::string& name, uint8_t last, uint8_t base) {
    const std::string where = "LoadWidePicture";
    const PcxWindow window = CheckPicture(bytes, size, 2 * ScreenWidth, name, where);
    DecodePicture(bytes, size, window, name, where, [&](int x, int y, uint8_t v) {
        if (v != 255)
            PutPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                     static_cast<uint8_t>(base + v), x < ScreenWidth ? first : second);
    });
    LoadPicturePalette(bytes, size, last, base);
}

void LoadPicture(Surface target, const std::string& name, uint8_t last, uint8_t base) {
    GiveTurn();
    // Missing, unreadable or oversized files fail inside ReadDataFile, before any pixel is
    // decoded.
    const std::vector<uint8_t> file = ReadDataFile(name, "LoadPicture", PictureFileLimit);
    LoadPictureFromMemory(target, file.data(), file.size(), name, last, base);
    GiveTurn();
}

void LoadWidePicture(Surface first, Surface second, const std::string& name, uint8_t last,
                     uint8_t base) {
    GiveTurn();
    const std::vector<uint8_t> file = ReadDataFile(name, "LoadWidePicture", PictureFileLimit);
    LoadWidePictureFromMemory(first, second, file.data(), file.size(), name, last, base);
    GiveTurn();
}

void CheckPictureFile(const std::string& name, bool wide) {
    const std::string where = wide ? "LoadWidePicture" : "LoadPicture";
    const std::vector<uint8_t> file = ReadDataFile(name, where, PictureFileLimit);
    const PcxWindow window =
        CheckPicture(file.data(), file.size(), wide ? 2 * ScreenWidth : ScreenWidth, name, where);
    // The empty Put still runs every decoding check without drawing anything, but the palette is
    // not loaded.
    DecodePicture(file.data(), file.size(), window, name, where, [](int, int, uint8_t) {});
}
