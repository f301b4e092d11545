// The PCX writer.
#include "content/pictures/pcx_file.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace content {
namespace {
// Stores Value as a little-endian 16-bit word in the two bytes at Offset, which must already exist
// in Out; for example, 319 becomes 3Fh then 01h.
void PutWord(std::vector<uint8_t>& out, size_t offset, int value) {
    out[offset] = static_cast<uint8_t>(value & 0xFF);
    out[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
} // namespace

// Rejects a picture before any bytes are produced. An odd width fails because the bytes-per-line
// field below is set to Width with no padding byte.
std::vector<uint8_t> EncodePcx(const texture::PalettedImage& image) {
    if (image.Width <= 0 || image.Height <= 0 || image.Width % 2 != 0 ||
        image.Pixels.size() != static_cast<size_t>(image.Width * image.Height))
        throw std::invalid_argument("PCX pictures need an even width and a full pixel array");

    // The 128-byte header starts zeroed, so every field not set below, such as the 16-colour
    // palette and the filler, stays zero.
    std::vector<uint8_t> out(128, 0);
    out[0] = 0x0A; // ZSoft
    out[1] = 5;    // version 3.0 and later: 256-colour palette at the end
    out[2] = 1;    // run-length encoding
    out[3] = 8;    // bits per pixel and plane
    PutWord(out, 4, 0);
    PutWord(out, 6, 0);
    // The window is inclusive: a 320 x 200 picture stores Xmax 319 and Ymax 199.
    PutWord(out, 8, image.Width - 1);
    PutWord(out, 10, image.Height - 1);
    PutWord(out, 12, 72);
    PutWord(out, 14, 72);
    out[65] = 1; // planes
    PutWord(out, 66, image.Width);
    PutWord(out, 68, 1); // colour palette
    PutWord(out, 70, image.Width);
    PutWord(out, 72, image.Height);

    for (int y = 0; y < image.Height; ++y) {
        int x = 0;
        while (x < image.Width) {
            const uint8_t value = image.At(x, y);
            int run = 1;
            // A run never crosses the end of a row and stops at 63, the largest count that fits in
            // the low six bits once the top two are set (C0h | 63 = FFh).
            while (run < 63 && x + run < image.Width && image.At(x + run, y) == value)
                ++run;
            // A single value of C0h or above would read back as a count byte, so it is written as
            // a run of one: a lone C5h becomes C1h C5h.
            if (run == 1 && value < 0xC0) {
                out.push_back(value);
            } else {
                out.push_back(static_cast<uint8_t>(0xC0 | run));
                out.push_back(value);
            }
            x += run;
        }
    }

    // The palette marker follows the last row, then three bytes per palette entry in R, G, B
    // order.
    out.push_back(0x0C);
    for (const texture::Rgb8& entry : image.Palette) {
        out.push_back(entry.R);
        out.push_back(entry.G);
        out.push_back(entry.B);
    }
    return out;
}

void WritePcx(const std::filesystem::path& path, const texture::PalettedImage& image) {
    const std::vector<uint8_t> bytes = EncodePcx(image);
    // The size is checked before the file is opened, so an oversized picture leaves no file
    // behind.
    if (bytes.size() > MaxPictureFileSize)
        throw std::runtime_error(path.filename().string() + " would be " +
                                 std::to_string(bytes.size()) + " bytes, over the 64 KiB limit");
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // The stream state covers both a failed open and a failed write.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

} // namespace content
