// PCX pictures on the 640 x 480 screen.
#include "assets/vesa_picture.h"

#include <cstdio>
#include <memory>

#include "assets/byte_reader.h"
#include "assets/pcx.h"
#include "base/data_files.h"
#include "base/run_error.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/vesa.h"
#include "platform/platform.h"

namespace {

// The decoder over a reader file: header, pixel data through ReadByte, then the palette.
// Without Draw, the file is only read and checked: nothing reaches the screen, the DAC or
// PicturePalette.
void DecodeVesaPicture(ReaderFile& file, uint8_t last, uint8_t base, bool draw = true) {
    const std::string where = "LoadVesaPicture";
    for (unsigned k = 0; draw && k <= last; ++k)
        SetColor(static_cast<uint8_t>(base + k), 0, 0, 0);
    ReadPos = ReaderBlockBytes;
    if (file.Size == 0) return;

    uint8_t header[PcxHeaderBytes];
    if (ReadBlock(file, header, PcxHeaderBytes, where) < PcxHeaderBytes)
        FailRun(DiskReadError, where, file.Name + ": file is shorter than its 128-byte header");
    const PcxWindow w = ReadPcxWindow(header);
    if (w.XMin < 0 || w.YMin < 0 || w.XMax >= VesaWidth || w.YMax >= VesaHeight)
        FailRun(DiskReadError, where,
                file.Name + ": picture window (" + std::to_string(w.XMin) + ", " +
                    std::to_string(w.YMin) + ") to (" + std::to_string(w.XMax) + ", " +
                    std::to_string(w.YMax) + ") does not fit 640 x 480");
    SeekFile(file, PcxHeaderBytes, where);

    // Bytes of the file taken so far: reading on past its end is a malformed file.
    uint64_t taken = PcxHeaderBytes;
    auto next = [&](const char* what) {
        if (taken >= file.Size) FailRun(DiskReadError, where, file.Name + ": " + what);
        ++taken;
        return ReadByte(file);
    };
    const char* pixelsEnd = "pixel data ends before the picture is complete";

    int x = w.XMin - 1;
    int y = w.YMin;
    auto put = [&](uint8_t value) {
        if (value != 255 && draw) VesaPutPixel(x, y, static_cast<uint8_t>(base + value));
        if (++x >= w.XMax) {
            ++y;
            x = w.XMin - 1;
        }
    };
    while (y <= w.YMax) {
        const uint8_t code = next(pixelsEnd);
        if (code < 0xC0) {
            put(code);
        } else {
            const uint8_t value = next(pixelsEnd);
            for (int count = code - 0xC0; count > 0; --count)
                put(value);
        }
    }

    const char* paletteEnd = "file ends before its palette is complete";
    next(paletteEnd); // the palette marker
    for (unsigned k = 0; k <= last; ++k) {
        const auto r = static_cast<uint8_t>(next(paletteEnd) / 4);
        const auto g = static_cast<uint8_t>(next(paletteEnd) / 4);
        const auto b = static_cast<uint8_t>(next(paletteEnd) / 4);
        if (draw) PicturePalette[k] = Rgb6{r, g, b};
    }
}

struct CloseFile {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

} // namespace

void LoadVesaPictureFromMemory(const uint8_t* bytes, size_t size, const std::string& name,
                               uint8_t last, uint8_t base) {
    ReaderFile file = MemoryFile(name, bytes, size);
    DecodeVesaPicture(file, last, base);
}

namespace {
// LoadVesaPicture, or without Draw its checks only (and no line about a missing file).
void ReadVesaPicture(const std::string& name, uint8_t last, uint8_t base, bool draw) {
    OpenedFile opened = OpenDataFile(name, VesaPictureFileLimit);
    const std::unique_ptr<std::FILE, CloseFile> stream{opened.File};
    // A missing file counts as an empty one: the palette is blacked out and nothing else
    // happens, so the screen stays black; the terminal says why. Anything else that cannot be
    // read (a directory, a pipe, a file too large) is an error.
    if (!stream && opened.Code != FileNotFound)
        FailRun(opened.Code, "LoadVesaPicture", name + ": " + opened.Why);
    if ((!stream || opened.Size == 0) && draw)
        std::fprintf(stderr, "trox: %s: %s; the picture stays black\n", name.c_str(),
                     stream ? "the file is empty" : "file not found");
    ReaderFile file =
        stream ? StreamFile(name, stream.get(), "LoadVesaPicture") : MemoryFile(name, nullptr, 0);
    DecodeVesaPicture(file, last, base, draw);
}
} // namespace

void LoadVesaPicture(const std::string& name, uint8_t last, uint8_t base) {
    GiveTurn();
    ReadVesaPicture(name, last, base, true);
    GiveTurn();
}

void CheckVesaPictureFile(const std::string& name, uint8_t last) {
    ReadVesaPicture(name, last, 0, false);
}
