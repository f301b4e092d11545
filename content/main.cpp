// trox-content: writes the default data set of the show.
//
//   trox-content DIR                   every data file into DIR
//   trox-content --music-report        module lengths and scene-change times
//   trox-content --contact-sheet DIR   PNG previews of every picture, font and
//                                      object, and of the scenes that show them
//   trox-content --icon SIZE FILE      the program's icon as a PNG of SIZE x SIZE
#include <charconv>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/option_table.h"

#include "content/data_set.h"
#include "content/fonts/fonts.h"
#include "content/music/music.h"
#include "content/objects/objects.h"
#include "content/pictures/app_icon.h"
#include "content/pictures/pictures.h"
#include "content/scenes/scene_previews.h"
#include "platform/capture/png_file.h"

namespace {
struct ContentOptions {
    int Actions = 0; // the options that choose what to do (one is allowed)
    bool Help = false;
    bool MusicReport = false;
    std::string ContactSheet; // --contact-sheet DIR
    int IconSize = 0;         // --icon SIZE (its FILE is the word after it)
    std::vector<std::string> Words;
};

// Every option of trox-content, in the order --help lists them.
const OptionRow<ContentOptions> OptionTable[] = {
    {{"music-report", 0, nullptr, false, "print each module's length and scene changes"},
     [](ContentOptions& o, const char*, std::string&) {
         o.MusicReport = true;
         ++o.Actions;
         return true;
     }},
    {{"contact-sheet", 0, "DIR", true,
      "write PNG previews of every picture, font and\nobject into DIR"},
     [](ContentOptions& o, const char* value, std::string&) {
         o.ContactSheet = value;
         ++o.Actions;
         return true;
     }},
    {{"icon", 0, "SIZE FILE", false,
      "write the program's icon, SIZE x SIZE pixels (16 to\n1024), as a PNG file"},
     [](ContentOptions& o, const char* value, std::string& error) {
         const char* end = value + std::strlen(value);
         const auto result = std::from_chars(value, end, o.IconSize);
         ++o.Actions;
         if (result.ec == std::errc{} && result.ptr == end && o.IconSize >= 16 &&
             o.IconSize <= 1024)
             return true;
         error = std::string("--icon takes a size from 16 to 1024: ") + value;
         return false;
     }},
    {{"help", 'h', nullptr, false, "show this text"},
     [](ContentOptions& o, const char*, std::string&) {
         o.Help = true;
         return true;
     }},
};

std::string UsageText() {
    return "usage: trox-content DIR | --music-report | --contact-sheet DIR | --icon SIZE FILE\n"
           "\n"
           "  DIR                   write every data file of the default set into DIR\n" +
           OptionLines(DescriptionsOf<ContentOptions>(OptionTable), 24);
}

int Usage(const std::string& error) {
    if (!error.empty()) std::cerr << "trox-content: " << error << "\n";
    std::cerr << UsageText();
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    ContentOptions options;
    std::string error;
    const auto onWord = [&](const char* word, std::string&) {
        options.Words.push_back(word);
        return true;
    };
    if (!ReadCommandLine<ContentOptions>(argc, argv, OptionTable, options, onWord, error))
        return Usage(error);
    if (options.Help) {
        std::cout << UsageText();
        return 0;
    }
    // One thing to do: an option that names it, or a folder for the data set. --icon takes
    // its file as the word after its size.
    const size_t wordsWanted = options.IconSize != 0 ? 1 : options.Actions == 0 ? 1 : 0;
    if (options.Actions > 1 || options.Words.size() != wordsWanted) return Usage("");
    try {
        if (options.MusicReport) {
            content::PrintMusicReport(std::cout);
            return 0;
        }
        if (!options.ContactSheet.empty()) {
            const std::filesystem::path dir = options.ContactSheet;
            std::filesystem::create_directories(dir);
            content::WritePicturePreviews(dir);
            content::WriteFontPreviews(dir);
            content::WriteObjectPreviews(dir);
            content::WriteScenePreviews(dir);
            return 0;
        }
        if (options.IconSize != 0) {
            const std::string& file = options.Words.front();
            std::string why;
            if (!WritePng(file, content::DrawAppIcon(options.IconSize), &why))
                throw std::runtime_error("cannot write " + file + ": " + why);
            return 0;
        }
        content::WriteDataSet(options.Words.front());
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "trox-content: " << failure.what() << '\n';
        return 1;
    }
}
