// The window's icon, decoded from the PNG file the build embeds.
#include "platform/sdl/window_icon.h"

#include <png.h>

namespace {
// The icon's PNG file, as the content generator wrote it.
const unsigned char IconPng[] = {
#include "window_icon.inc"
};
} // namespace

RgbImage WindowIcon() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    RgbImage icon;
    if (png_image_begin_read_from_memory(&image, IconPng, sizeof IconPng) == 0) return icon;
    image.format = PNG_FORMAT_RGBA;
    icon.Pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, icon.Pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return RgbImage{};
    }
    icon.Width = static_cast<int>(image.width);
    icon.Height = static_cast<int>(image.height);
    icon.Alpha = true;
    return icon;
}
