// PCX pictures decoded straight onto the 640 x 480 screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Blacks out DAC entries Base..Base + Last (mod 256), then decodes the PCX data file Name onto
// the screen through the byte reader, each row from column XMin - 1 to XMax - 1 (a pixel at
// column -1 lands at column 639 of the row above), colours (Base + value) mod 256, 255 not
// drawn; then fills PicturePalette 0..Last from the palette right after the pixel data. The
// DAC is left black for the caller to fade in. A missing or empty file does nothing more. A
// file shorter than its header, a window outside 640 x 480 or a file that ends before its
// pixels and palette end the show with a run-time error.
void LoadVesaPicture(const std::string& name, uint8_t last, uint8_t base);
// Reads data file Name as LoadVesaPicture would (palette entries 0..Last), with the same
// errors, and draws and keeps nothing; a missing or empty file is no error here either, and nothing
// is said about it (the show says it when it loads the picture).
void CheckVesaPictureFile(const std::string& name, uint8_t last);
// LoadVesaPicture from a file's Size bytes in memory; Name is only used in error lines.
void LoadVesaPictureFromMemory(const uint8_t* bytes, size_t size, const std::string& name,
                               uint8_t last, uint8_t base);
