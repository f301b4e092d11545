// trox-content: writes the default data set of the show.
//
//   trox-content DIR                   every data file into DIR
//   trox-content --music-report        module lengths and scene-change times
//   trox-content --contact-sheet DIR   PNG previews of every picture, font and
//                                      object, and of the scenes that show them
//   trox-content --icon SIZE FILE      the program's icon as a PNG of SIZE x SIZE
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>

#include "content/data_set.h"
#include "content/fonts/fonts.h"
#include "content/music/music.h"
#include "content/objects/objects.h"
#include "content/pictures/app_icon.h"
#include "content/pictures/pictures.h"
#include "content/scenes/scene_previews.h"
#include "platform/capture/png_file.h"

namespace {
const char* UsageText =
    "usage: trox-content DIR | --music-report | --contact-sheet DIR | --icon SIZE FILE\n"
    "\n"
    "  DIR                   write every data file of the default set into DIR\n"
    "  --music-report        print each module's length and scene changes\n"
    "  --contact-sheet DIR   write PNG previews of every picture, font and\n"
    "                        object into DIR\n"
    "  --icon SIZE FILE      write the program's icon, SIZE x SIZE pixels (16 to\n"
    "                        1024), as a PNG file\n"
    "  -h, --help            show this text\n";

int Usage() {
    std::cerr << UsageText;
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
            std::cout << UsageText;
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--music-report") == 0) {
            content::PrintMusicReport(std::cout);
            return 0;
        }
        if (argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0) {
            const std::filesystem::path dir = argv[2];
            std::filesystem::create_directories(dir);
            content::WritePicturePreviews(dir);
            content::WriteFontPreviews(dir);
            content::WriteObjectPreviews(dir);
            content::WriteScenePreviews(dir);
            return 0;
        }
        if (argc == 4 && std::strcmp(argv[1], "--icon") == 0) {
            const int size = std::atoi(argv[2]);
            if (size < 16 || size > 1024) return Usage();
            std::string why;
            if (!WritePng(argv[3], content::DrawAppIcon(size), &why))
                throw std::runtime_error(std::string("cannot write ") + argv[3] + ": " + why);
            return 0;
        }
        if (argc != 2 || argv[1][0] == '-') return Usage();
        content::WriteDataSet(argv[1]);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "trox-content: " << error.what() << '\n';
        return 1;
    }
}
