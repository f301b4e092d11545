// Writing RGB pictures as PNG files through libpng.
#include "platform/capture/png_file.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "base/output_file.h"

namespace {
// libpng's own handler prints to standard error; the caller reports the failure instead.
[[noreturn]] void QuietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void QuietWarning(png_structp, png_const_charp) {}

// Encodes Image into File; false when libpng gives up (a write failed).
bool Encode(FILE* file, const RgbImage& image) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width),
                 static_cast<png_uint_32>(image.Height), 8,
                 image.Alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.Height; ++y)
        png_write_row(png, image.Pixels.data() +
                               static_cast<size_t>(y) * image.Width * image.BytesPerPixel());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string* why) {
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() !=
            static_cast<size_t>(image.Width) * image.Height * image.BytesPerPixel()) {
        if (why != nullptr) *why = "the picture has no pixels";
        return false;
    }
    // Written under a fresh name beside its own (made exclusively: a link planted there is
    // never written through) and renamed when complete, so that a failure (a full disk, an
    // interrupted run) never leaves a half-written picture under the name, and a link under
    // the name itself is replaced rather than followed.
    std::filesystem::path partial;
    const int fd = CreateFreshFile(path, partial);
    FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        if (why != nullptr) *why = std::strerror(errno);
        if (fd >= 0) {
            close(fd);
            unlink(partial.c_str());
        }
        return false;
    }
    errno = 0;
    bool ok = Encode(file, image) && std::fflush(file) == 0;
    const int writeError = errno;
    ok = std::fclose(file) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(partial, path, ec);
    if (!ok || ec) {
        if (why != nullptr)
            *why = ec ? ec.message() : std::strerror(writeError != 0 ? writeError : EIO);
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}
