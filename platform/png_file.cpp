// Writing RGB pictures as PNG files through libpng.
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>

// Writes an RGB image as an 8-bit, non-interlaced PNG at low compression; false on a bad image, an
// unopenable file or a libpng error.
bool WritePng(const std::filesystem::path& path, const RgbImage& image) {
    // The buffer must hold exactly Width x Height x 3 bytes: 640 x 480 needs 921600.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height * 3)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // On a libpng error control jumps back here with setjmp nonzero, so ok stays false and cleanup
    // still runs.
    if (png != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 3);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width),
                     static_cast<png_uint_32>(image.Height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.Height; ++y) {
            png_write_row(png, image.Pixels.data() + static_cast<size_t>(y) * image.Width * 3);
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // A failed close, which can lose buffered data, also fails the write.
    return std::fclose(file) == 0 && ok;
}
