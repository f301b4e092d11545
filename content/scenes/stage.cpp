// The stage: the show library loaded with the generated data set.
#include "content/scenes/stage.h"

#include <stdlib.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "assets/pcx.h"
#include "assets/vesa_picture.h"
#include "base/data_files.h"
#include "base/tables.h"
#include "content/fonts/fonts.h"
#include "content/objects/objects.h"
#include "content/pictures/pcx_file.h"
#include "content/pictures/pictures.h"
#include "engine3d/renderer.h"
#include "graphics/display.h"
#include "graphics/vesa.h"
#include "platform/shared/frame_image.h"

namespace content {
namespace {

// The bytes of a data file of the default set, made on first use.
const std::vector<uint8_t>& FileBytes(std::string_view name) {
    // Cache of built files, one entry per name, so each file is generated once per process.
    // std::less<> lets find take the string_view without building a string. References handed out
    // stay valid because std::map never moves its nodes on insertion.
    static std::map<std::string, std::vector<uint8_t>, std::less<>> files;
    auto found = files.find(name);
    if (found != files.end()) return found->second;
    std::vector<uint8_t> bytes;
    const std::string file(name);
    // The extension picks the generator: ".pcx" is drawn and PCX-encoded, ".o3d" is built as an
    // object. Any other name is treated as a bitmap font.
    if (file.ends_with(".pcx")) {
        bytes = EncodePcx(DrawPicture(file));
    } else if (file.ends_with(".o3d")) {
        bytes = EncodeObject(MakeObject(file));
    } else {
        bytes = EncodeFont(MakeBitmapFont(file));
    }
    return files.emplace(file, std::move(bytes)).first->second;
}

// The data folder the show had before the stage opened.
std::filesystem::path& DataDirectoryBefore() {
    static std::filesystem::path before;
    return before;
}

// The stage's data folder: a fresh one of its own (mkdtemp), while the stage is open.
std::filesystem::path& StageFolder() {
    static std::filesystem::path folder;
    return folder;
}

} // namespace

// Only the first call while closed makes a folder and saves the current DataDirectory. A second
// OpenStage before CloseStage reuses the folder and keeps the saved one, so CloseStage still
// restores the folder from before the first open. The tables, graphics and renderer settings are
// set up again on every call.
void OpenStage() {
    if (StageFolder().empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trox-stage-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in pattern's own buffer, so afterwards pattern
        // holds the real folder path. On failure it throws before any stage state has changed.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a folder for the stage: " + pattern);
        StageFolder() = pattern;
        DataDirectoryBefore() = DataDirectory;
    }
    DataDirectory = StageFolder();
    BuildTrigTables();
    BuildObjTables();
    BuildRippleTables();
    InitGraphics();
    ShadingMode = 0;
    FaceFraction = 1.0;
    SkipLastFace = true;
}

// Does nothing when the stage is not open. Removal errors go into the error_code, so closing never
// throws. Clearing the folder makes the next OpenStage create a fresh one.
void CloseStage() {
    if (StageFolder().empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(StageFolder(), ignored);
    StageFolder().clear();
    DataDirectory = DataDirectoryBefore();
}

// Writes under StageFolder(), so call it only between OpenStage and CloseStage. The bytes come
// from the same cache the Load functions use.
void ProvideStageFiles(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        const std::vector<uint8_t>& bytes = FileBytes(name);
        std::ofstream out(StageFolder() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // The stream's state covers both a failed open and a failed write.
        if (!out) throw std::runtime_error("cannot write " + (StageFolder() / name).string());
    }
}

// The loaders read the cached bytes in memory and never the stage folder, so they need no
// ProvideStageFiles call.
void LoadStagePicture(Surface target, std::string_view name, uint8_t last, uint8_t base) {
    const std::vector<uint8_t>& bytes = FileBytes(name);
    LoadPictureFromMemory(target, bytes.data(), bytes.size(), std::string(name), last, base);
}

void LoadStageWidePicture(Surface first, Surface second, std::string_view name, uint8_t last,
                          uint8_t base) {
    const std::vector<uint8_t>& bytes = FileBytes(name);
    LoadWidePictureFromMemory(first, second, bytes.data(), bytes.size(), std::string(name), last,
                              base);
}

void LoadStageVesaPicture(std::string_view name, uint8_t last, uint8_t base) {
    const std::vector<uint8_t>& bytes = FileBytes(name);
    LoadVesaPictureFromMemory(bytes.data(), bytes.size(), std::string(name), last, base);
}

void LoadStageObject(Object3D& object, std::string_view name) {
    object.FileName = std::string(name);
    // ObjectScale's result is narrowed to the uint16_t field.
    object.Scale = static_cast<uint16_t>(ObjectScale(name));
    LoadObjectBytes(object, FileBytes(name));
}

void LoadStageFont(FontRecord& font, std::string_view name, uint8_t colorBase) {
    font.Name = std::string(name);
    const std::vector<uint8_t>& bytes = FileBytes(name);
    LoadFontFromMemory(font, bytes.data(), bytes.size(), colorBase);
}

RgbImage CaptureStage() {
    return CaptureFrame(CurrentDisplayFrame(), true);
}

// Needs a non-empty Frames (front() is read) and Columns > 0. For example, 5 frames of 640 x 480
// with 3 columns give rows = (5+2)/3 = 2, a sheet of 3*648+8 = 1952 by 2*488+8 = 984, and frame 4
// at left 8+648 = 656, top 8+488 = 496.
RgbImage ContactSheet(const std::vector<RgbImage>& frames, int columns) {
    constexpr int Gap = 8;
    const int w = frames.front().Width, h = frames.front().Height;
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    RgbImage sheet;
    sheet.Width = columns * (w + Gap) + Gap;
    sheet.Height = rows * (h + Gap) + Gap;
    // Three bytes per pixel, all set to 96, so gaps and unused cells stay grey.
    sheet.Pixels.assign(static_cast<size_t>(sheet.Width) * sheet.Height * 3, 96);
    for (size_t i = 0; i < frames.size(); ++i) {
        const int left = Gap + static_cast<int>(i) % columns * (w + Gap);
        const int top = Gap + static_cast<int>(i) / columns * (h + Gap);
        // Copied row by row because a sheet row is wider than a frame row.
        for (int y = 0; y < h; ++y)
            std::copy_n(&frames[i].Pixels[static_cast<size_t>(y * w * 3)], w * 3,
                        &sheet.Pixels[static_cast<size_t>(((top + y) * sheet.Width + left) * 3)]);
    }
    return sheet;
}

} // namespace content
