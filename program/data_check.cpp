// The show's data files, checked ahead.
#include "program/data_check.h"

#include "assets/font.h"
#include "assets/object_file.h"
#include "assets/pcx.h"
#include "assets/vesa_picture.h"
#include "sound/music.h"

namespace {
using enum DataFileKind;

// As the parts load them: the opening's objects, its title, scenes and music; the main part's
// objects, music and scenes; the closing's font, music and picture.
constexpr ShowDataFile Files[] = {
    {"doe.o3d", Object},        {"mask.o3d", Object},      {"def2.pcx", ScreenPicture, 35},
    {"trox2.pcx", WidePicture}, {"font4.fnt", Font},       {"seele.s3m", Module},
    {"zembre.pcx", Picture},    {"odg.pcx", Picture},      {"water5.pcx", Picture},
    {"wiz64.pcx", Picture},     {"phong161.pcx", Picture}, {"stone2.pcx", Picture},
    {"trox.o3d", Object},       {"tablet.o3d", Object},    {"knot.o3d", Object},
    {"just.s3m", Module},       {"qim.fnt", Font},         {"abst3.pcx", Picture},
    {"water4.pcx", Picture},    {"fasttree.s3m", Module},  {"dragon5.pcx", ScreenPicture, 240},
};
} // namespace

std::span<const ShowDataFile> ShowDataFiles() {
    return Files;
}

void CheckShowData() {
    for (const ShowDataFile& file : Files) {
        switch (file.Kind) {
        case Picture:
        case WidePicture:
            CheckPictureFile(file.Name, file.Kind == WidePicture);
            break;
        case ScreenPicture:
            CheckVesaPictureFile(file.Name, file.PaletteLast);
            break;
        case Font:
            CheckFontFile(file.Name);
            break;
        case Object:
            CheckObjectFile(file.Name);
            break;
        case Module:
            CheckModuleFile(file.Name);
            break;
        }
    }
}
