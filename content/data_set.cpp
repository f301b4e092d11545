// The default data set as a whole.
#include "content/data_set.h"

#include "content/fonts/fonts.h"
#include "content/music/music.h"
#include "content/objects/objects.h"
#include "content/pictures/pictures.h"
#include "content/sound_config.h"

namespace content {
void WriteDataSet(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    WriteSoundConfig(dir);
    WritePictures(dir);
    WriteFonts(dir);
    WriteObjects(dir);
    WriteMusic(dir);
}
} // namespace content
