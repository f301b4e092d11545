// The stage: the show library's own pages, palette, loaders and renderer, loaded with the
// generated data set, so that each asset can be seen (and measured) as its scene shows it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "assets/font.h"
#include "engine3d/object3d.h"
#include "graphics/surface.h"
#include "platform/capture/png_file.h"

namespace content {

// Builds the tables, sets the 320 x 200 mode with cleared Pages on the headless platform and
// puts the renderer's settings where the show has them from the opening part on (every face
// drawn, the last face skipped). The data folder is the stage's own, so that the show's scene
// set-ups load the files the stage provides.
void OpenStage();
// Removes the stage's data folder and gives the show back the data folder it had.
void CloseStage();
// Writes the named files of the default set into the stage's data folder, for a show set-up
// that loads them.
void ProvideStageFiles(std::initializer_list<std::string_view> names);

// The loaders, fed with the default set's files as the generator writes them (each file is made
// once per process).
void LoadStagePicture(Surface target, std::string_view name, uint8_t last, uint8_t base);
void LoadStageWidePicture(Surface first, Surface second, std::string_view name, uint8_t last,
                          uint8_t base);
void LoadStageVesaPicture(std::string_view name, uint8_t last, uint8_t base);
// Sets FileName and the scene's Scale and loads the object for drawing.
void LoadStageObject(Object3D& object, std::string_view name);
void LoadStageFont(FontRecord& font, std::string_view name, uint8_t colorBase);

// The display as a 640 x 480 picture, the 320 x 200 mode stretched to 4:3 as a monitor showed it.
RgbImage CaptureStage();
// Frames side by side, Columns to a row, on a grey ground; all frames of one size.
RgbImage ContactSheet(const std::vector<RgbImage>& frames, int columns);

// Pixel (x, y) of a Surface.
inline uint8_t StagePixel(Surface surface, int x, int y) {
    return surface.Bytes[y * ScreenWidth + x];
}

} // namespace content
