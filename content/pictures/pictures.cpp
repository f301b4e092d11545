// The default pictures: every PCX file of the show, drawn by its recipe, and their previews.
#include "content/pictures/pictures.h"

#include <stdexcept>
#include <string>

#include "content/pictures/pcx_file.h"
#include "content/pictures/recipes.h"
#include "platform/capture/png_file.h"

namespace content {
namespace {
// Pairs a file name with the function that draws that picture from scratch.
struct PictureRecipe {
    const char* FileName;
    texture::PalettedImage (*Draw)();
};

// Sets the order in which pictures are written and searched. A repeated name would only ever draw
// its first entry.
constexpr PictureRecipe Recipes[] = {
    {"def2.pcx", DrawTitleCard},    {"trox2.pcx", DrawTitlePanorama}, {"zembre.pcx", DrawLogo},
    {"odg.pcx", DrawShape},         {"water5.pcx", DrawCaustics},     {"wiz64.pcx", DrawWizardRoom},
    {"phong161.pcx", DrawPhongMap}, {"stone2.pcx", DrawStone},        {"abst3.pcx", DrawAbstract},
    {"water4.pcx", DrawWaterTile},  {"dragon5.pcx", DrawDragon},
};

// Expands each palette index into three bytes, R, G and B, in row order. A 320 x 200 picture gives
// 192000 bytes.
RgbImage ThroughPalette(const texture::PalettedImage& image) {
    RgbImage rgb;
    rgb.Width = image.Width;
    rgb.Height = image.Height;
    rgb.Pixels.reserve(image.Pixels.size() * 3);
    for (uint8_t index : image.Pixels) {
        const texture::Rgb8 c = image.Palette[index];
        rgb.Pixels.insert(rgb.Pixels.end(), {c.R, c.G, c.B});
    }
    return rgb;
}
} // namespace

// For c > 0, picture (c, r) takes page (c - 1, r + 1); for example, picture (5, 10) comes from
// page (4, 11). Column 0 takes the page's last column of the same row. Uses the page's own width,
// not a fixed 320.
texture::PalettedImage PlaceForLoader(const texture::PalettedImage& page) {
    texture::PalettedImage picture = page;
    const int w = page.Width, h = page.Height;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            if (c == 0) {
                picture.At(c, r) = page.At(w - 1, r);
            } else {
                // On the last row, r + 1 is clamped to h - 1, so that row repeats the page's last
                // row.
                picture.At(c, r) = page.At(c - 1, r + 1 < h ? r + 1 : h - 1);
            }
        }
    return picture;
}

// Searches linearly and draws the picture anew on every call; nothing is cached.
texture::PalettedImage DrawPicture(std::string_view fileName) {
    for (const PictureRecipe& recipe : Recipes)
        if (fileName == recipe.FileName) return recipe.Draw();
    throw std::out_of_range("no picture " + std::string(fileName));
}

// Copies the strip, then moves the right half one row down (row 0 repeats itself). The copy into
// columns 0..2 must come after that shift. With Width 640, picture (0, r) ends up as strip (320, r
// - 1).
texture::PalettedImage PlaceForScroller(const texture::PalettedImage& strip) {
    texture::PalettedImage picture = strip;
    const int half = strip.Width / 2;
    for (int r = 0; r < strip.Height; ++r) {
        for (int c = half; c < strip.Width; ++c)
            picture.At(c, r) = strip.At(c, r > 0 ? r - 1 : 0);
        for (int c = 0; c < 3; ++c)
            picture.At(c, r) = picture.At(half + c, r);
    }
    return picture;
}

// Each recipe is drawn again here. The first picture WritePcx rejects stops the loop, leaving the
// earlier files already written.
void WritePictures(const std::filesystem::path& dir) {
    for (const PictureRecipe& recipe : Recipes)
        WritePcx(dir / recipe.FileName, recipe.Draw());
}

// The previews show each picture as the recipe returns it, already placed for its loader or
// scroller. Each one is named after its PCX file with a .png extension, so "zembre.pcx" gives
// "zembre.png".
void WritePicturePreviews(const std::filesystem::path& dir) {
    for (const PictureRecipe& recipe : Recipes) {
        const std::filesystem::path path =
            dir / std::filesystem::path(recipe.FileName).replace_extension(".png");
        if (!WritePng(path, ThroughPalette(recipe.Draw())))
            throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace content
