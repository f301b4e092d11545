// The default 3D objects: each model quantised to its file, and contact-sheet previews.
#include "content/objects/objects.h"

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/objects/models.h"
#include "content/objects/o3d_file.h"
#include "content/objects/object_preview.h"
#include "platform/capture/png_file.h"

namespace content {
namespace {

// One object file: its name, the load scale its scene uses, its model, and the views of its
// scene that the preview shows (angles in 1/100 radian, screen centre).
struct ObjectRecipe {
    const char* FileName;
    int Scale;
    std::function<Mesh()> Model;
    std::vector<PreviewView> Views;
    std::array<int, 3> Tint;
};

std::vector<ObjectRecipe> Recipes() {
    // The two objects of main scene 8 turn about all three axes at once.
    const std::vector<PreviewView> TurningViews = {
        {0, 0, 0, 160, 100},       {40, 80, 120, 160, 100}, {100, 200, 300, 160, 100},
        {150, 300, 450, 160, 100}, {210, 420, 2, 160, 100}, {600, 570, 540, 160, 100}};
    // Opening scene 4: AngleX 490 +/- 128, AngleY +/- 64, AngleZ +/- 85 about (160, 100).
    // Opening scenes 6-7: AngleZ 314, AngleY 461 +/- 85, AngleX +/- 85 about (76, 120).
    // Main scenes 6 and 8: all three angles turning, about (160, 100).
    return {{"doe.o3d",
             466,
             ModelDoe,
             {{490, 0, 0, 160, 100},
              {362, 0, 0, 160, 100},
              {618, 0, 0, 160, 100},
              {440, 64, 85, 160, 100},
              {540, -64, -85, 160, 100},
              {426, -40, 60, 160, 100}},
             {200, 150, 105}},
            {"mask.o3d",
             121,
             ModelMask,
             {{0, 461, 314, 76, 120},
              {85, 461, 314, 76, 120},
              {543, 461, 314, 76, 120},
              {0, 376, 314, 76, 120},
              {0, 546, 314, 76, 120},
              {60, 520, 314, 76, 120}},
             {170, 180, 215}},
            {"trox.o3d", 626, ModelTitle, TurningViews, {220, 190, 140}},
            {"tablet.o3d", 326, ModelTablet, TurningViews, {190, 185, 170}},
            {"knot.o3d",
             70,
             ModelKnot,
             {{0, 0, 0, 160, 100},
              {60, 90, 120, 160, 100},
              {120, 180, 240, 160, 100},
              {180, 270, 360, 160, 100},
              {240, 360, 480, 160, 100},
              {300, 450, 600, 160, 100}},
             {160, 170, 190}}};
}

const ObjectRecipe& FindRecipe(const std::vector<ObjectRecipe>& recipes, std::string_view name) {
    for (const ObjectRecipe& recipe : recipes)
        if (name == recipe.FileName) return recipe;
    throw std::out_of_range("no object " + std::string(name));
}

} // namespace

ObjectFile MakeObject(std::string_view fileName) {
    const std::vector<ObjectRecipe> recipes = Recipes();
    const ObjectRecipe& recipe = FindRecipe(recipes, fileName);
    return QuantiseMesh(recipe.Model(), recipe.Scale);
}

int ObjectScale(std::string_view fileName) {
    return FindRecipe(Recipes(), fileName).Scale;
}

void WriteObjects(const std::filesystem::path& dir) {
    for (const ObjectRecipe& recipe : Recipes()) {
        const std::vector<uint8_t> bytes = EncodeObject(QuantiseMesh(recipe.Model(), recipe.Scale));
        const std::filesystem::path path = dir / recipe.FileName;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteObjectPreviews(const std::filesystem::path& dir) {
    // Each object on a sheet of 320 x 200 panels, two a row, one per view of its scene.
    for (const ObjectRecipe& recipe : Recipes()) {
        const ObjectFile object = QuantiseMesh(recipe.Model(), recipe.Scale);
        const int rows = static_cast<int>(recipe.Views.size() + 1) / 2;
        RgbImage image;
        image.Width = 2 * 320 + 12;
        image.Height = rows * 204 + 8;
        image.Pixels.assign(static_cast<size_t>(image.Width * image.Height * 3), 90);
        for (size_t v = 0; v < recipe.Views.size(); ++v) {
            const int left = 4 + static_cast<int>(v % 2) * 324;
            const int top = 4 + static_cast<int>(v / 2) * 204;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    for (int c = 0; c < 3; ++c)
                        image.Pixels[static_cast<size_t>(((top + y) * image.Width + left + x) * 3 +
                                                         c)] = static_cast<uint8_t>(18 + 6 * c);
            DrawObjectPreview(image, left, top, object, recipe.Scale, recipe.Views[v], recipe.Tint);
        }
        const std::filesystem::path path =
            dir / (std::filesystem::path(recipe.FileName).stem().string() + ".png");
        if (!WritePng(path, image)) throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace content
