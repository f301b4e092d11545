// The 640 x 480 screen and its simulated bank window.
#include "graphics/vesa.h"

#include <memory>

#include "assets/byte_reader.h"
#include "assets/data_files.h"
#include "assets/pcx.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "show/run_error.h"

uint16_t CurrentBank = 0;
uint8_t GranularityShift = 16;
uint16_t VesaGranularityKb = 64;
uint16_t VesaWindowPosition = 0;
uint32_t VesaWindowMoves = 0;

namespace {

// Moves the window to Bank unless it is there already (by CurrentBank).
void MoveWindow(uint16_t bank) {
    if (bank == CurrentBank) return;
    CurrentBank = bank;
    VesaWindowPosition = static_cast<uint16_t>(bank << (16 - GranularityShift));
    ++VesaWindowMoves;
}

// Writes one pixel at a linear address known to be on the screen: the window is moved to its
// bank (A div 65536) and the byte stored at offset A mod 65536 of that bank. The display memory
// here is linear, so the byte lands at A whatever the window's granularity.
void StoreAt(int32_t address, uint8_t color) {
    MoveWindow(static_cast<uint16_t>(address >> 16));
    VesaMemory[static_cast<uint32_t>(CurrentBank) * 65536u + (address & 0xFFFF)] = color;
}

bool OnScreen(int32_t address) {
    return address >= 0 && address < int32_t{VesaBytes};
}

} // namespace

uint16_t GetVesaGranularity() {
    return VesaGranularityKb;
}

void InitVesa() {
    SetVideoMode(VideoMode::Vesa640x480);
    VesaWindowPosition = 0;
    switch (GetVesaGranularity()) {
    case 64:
        GranularityShift = 16;
        break;
    case 32:
        GranularityShift = 15;
        break;
    case 16:
        GranularityShift = 14;
        break;
    case 8:
        GranularityShift = 13;
        break;
    case 4:
        GranularityShift = 12;
        break;
    default:
        break;
    }
}

void VesaPutPixel(int32_t x, int32_t y, uint8_t color) {
    // 32-bit arithmetic, wrapping as the machine's did.
    const auto address =
        static_cast<int32_t>(static_cast<uint32_t>(y) * VesaWidth + static_cast<uint32_t>(x));
    if (OnScreen(address)) StoreAt(address, color);
}

void VesaDrawText(int16_t x, int16_t y, std::string_view text, const FontRecord& font, bool clip) {
    const int rows = font.LastRow + 1;
    WalkText(x, text, font, [&](int16_t pen, const Glyph& glyph) {
        const uint8_t* pixel = glyph.Pixels;
        for (int col = 0; col <= glyph.LastColumn; ++col, pixel += rows) {
            const int column = pen + col;
            if (clip && (column < 0 || column >= VesaWidth)) continue;
            for (int row = 0; row < rows; ++row) {
                if (clip && (y + row < 0 || y + row >= VesaHeight)) continue;
                VesaPutPixel(column, y + row, static_cast<uint8_t>(pixel[row] + font.ColorBase));
            }
        }
    });
}

void VesaDrawTextRows(int16_t x, int16_t y, std::string_view text, const FontRecord& font,
                      bool clip) {
    const int rows = font.LastRow + 1;
    WalkText(x, text, font, [&](int16_t pen, const Glyph& glyph) {
        for (int row = 0; row < rows; ++row) {
            const int line = y + row;
            if (clip && (line < 0 || line >= VesaHeight)) continue;
            int32_t address = line * VesaWidth + pen;
            for (int col = 0; col <= glyph.LastColumn; ++col, ++address) {
                const auto color =
                    static_cast<uint8_t>(glyph.Pixels[col * rows + row] + font.ColorBase);
                if (clip) {
                    if (pen + col >= 0 && pen + col < VesaWidth)
                        VesaPutPixel(pen + col, line, color);
                } else if (OnScreen(address)) {
                    // Unclipped text that leaves the screen loses those pixels rather than
                    // writing past the display memory.
                    StoreAt(address, color);
                }
            }
        }
    });
}

namespace {

// The decoder over a reader file: header, pixel data through ReadByte, then the palette.
void DecodeVesaPicture(ReaderFile& file, uint8_t last, uint8_t base) {
    const std::string where = "LoadVesaPicture";
    for (unsigned k = 0; k <= last; ++k)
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
        if (value != 255) VesaPutPixel(x, y, static_cast<uint8_t>(base + value));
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
        PicturePalette[k] = Rgb6{r, g, b};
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

void LoadVesaPicture(const std::string& name, uint8_t last, uint8_t base) {
    const std::unique_ptr<std::FILE, CloseFile> stream{OpenDataFile(name)};
    // A file that cannot be opened counts as an empty one: the palette is blacked out and
    // nothing else happens.
    ReaderFile file =
        stream ? StreamFile(name, stream.get(), "LoadVesaPicture") : MemoryFile(name, nullptr, 0);
    DecodeVesaPicture(file, last, base);
}
