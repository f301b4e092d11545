// The PCX picture loaders: 256-colour, run-length encoded pictures drawn into one Surface or a
// pair of Surfaces, with a colour offset, colour 255 transparent, and their palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/surface.h"

// Size of the PCX header; the run-length encoded pixel data starts right after it.
inline constexpr size_t PcxHeaderBytes = 128;
// Size of the palette at the end of the file: 256 x (red, green, blue), 8 bits each.
inline constexpr size_t PcxPaletteBytes = 768;
// The smallest file the loaders take: the header, the palette marker and the palette.
inline constexpr size_t PcxMinimumBytes = PcxHeaderBytes + 1 + PcxPaletteBytes;
// Files of this size or more are not taken by LoadPicture and LoadWidePicture.
inline constexpr size_t PcxMaximumBytes = 65536;

// The picture window of a PCX header: its edges in pixels, both inclusive, signed.
struct PcxWindow {
    int16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};
// The window fields of a 128-byte PCX header (offsets 4, 6, 8 and 10, little-endian).
PcxWindow ReadPcxWindow(const uint8_t* header);

// Draws the picture in the data file Name into Target and loads its palette entries 0..Last:
// into PicturePalette 0..Last, and into DAC entries Base..Base + Last (modulo 256), 6-bit.
// Every drawn pixel is (Base + value) mod 256; picture colour 255 is not drawn. As the show
// always drew its pictures: decoding starts at column 320 of the first row and every later row
// at XMin, so a full-screen picture lands one row down and one column left; pixels at offset
// 64000 or beyond are dropped. The Surface is not cleared first.
// A missing file, a file of 64 KiB or more, one shorter than 896 bytes, a window outside 320 x
// 200 or pixel data that ends before the window is filled end the show with a run-time error.
void LoadPicture(Surface target, const std::string& name, uint8_t last, uint8_t base);
// LoadPicture from a file's Size bytes in memory; Name is only used in error lines.
void LoadPictureFromMemory(Surface target, const uint8_t* bytes, size_t size,
                           const std::string& name, uint8_t last, uint8_t base);

// As LoadPicture for a picture up to 640 x 200: pixels of columns below 320 go to First, the
// others to Second, both at offset Y * 320 + X (X not reduced, so column 320 + c of row Y is
// column c of row Y + 1 of Second). The window must lie within 640 x 200.
void LoadWidePicture(Surface first, Surface second, const std::string& name, uint8_t last,
                     uint8_t base);
// Reads data file Name as LoadPicture (Wide: LoadWidePicture) would, with the same errors,
// and draws and keeps nothing.
void CheckPictureFile(const std::string& name, bool wide);
// LoadWidePicture from a file's Size bytes in memory; Name is only used in error lines.
void LoadWidePictureFromMemory(Surface first, Surface second, const uint8_t* bytes, size_t size,
                               const std::string& name, uint8_t last, uint8_t base);
