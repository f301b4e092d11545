// trox-setup: writes trox.cfg, the sound settings of TROX, asking on a terminal or taking them
// from the command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "assets/data_lookup.h"
#include "base/data_files.h"
#include "base/option_table.h"
#include "base/standard_streams.h"
#include "platform/sdl/sdl_backend.h"
#include "program/user_settings.h"
#include "setup/setup_choices.h"
#include "setup/setup_menu.h"
#include "sound/sound_config.h"

namespace {
namespace fs = std::filesystem;

struct SetupOptions {
    std::string Data;   // --data, "" when not given
    SoundConfig Given;  // the settings named on the command line...
    bool Named[7] = {}; // ...and which of them were named, in the order of Setting
    bool AnyNamed = false;
    bool Show = false;
    bool Help = false;
    bool Version = false;
    bool Completion = false;
};

// The settings the command line can name, in the file's terms.
enum Setting { SetDevice, SetRate, SetMode, SetCard, SetPort, SetIrq, SetDma };

// A whole number, in decimal or (after "0x", as ports are written) in hexadecimal.
bool ParseNumber(const std::string& text, int& value) {
    const bool hex = text.rfind("0x", 0) == 0;
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(begin, end, value, hex ? 16 : 10);
    return begin != end && result.ec == std::errc{} && result.ptr == end;
}

// Stores Value as setting Which of the command line's settings.
bool Name(SetupOptions& options, Setting which, int value) {
    SoundConfig& c = options.Given;
    switch (which) {
    case SetDevice:
        c.Device = static_cast<int16_t>(value);
        break;
    case SetRate:
        c.MixRate = static_cast<uint16_t>(value);
        break;
    case SetMode:
        c.OutputMode = static_cast<uint16_t>(value);
        break;
    case SetCard:
        c.CardType = static_cast<int16_t>(value);
        break;
    case SetPort:
        c.Port = static_cast<int16_t>(value);
        break;
    case SetIrq:
        c.Irq = static_cast<int16_t>(value);
        break;
    case SetDma:
        c.Dma = static_cast<int16_t>(value);
        break;
    }
    options.Named[which] = true;
    options.AnyNamed = true;
    return true;
}

// A setting given as one of Choices' names or numbers.
bool NameChoice(SetupOptions& options, Setting which, const std::vector<SetupChoice>& choices,
                const char* option, const char* text, std::string& error) {
    const std::optional<int> value = ParseChoice(choices, text);
    if (!value) {
        error = std::string("not a value for ") + option + ": " + text;
        return false;
    }
    return Name(options, which, *value);
}

// A setting given as a number that a file word holds.
bool NameNumber(SetupOptions& options, Setting which, const char* option, const char* text,
                std::string& error) {
    int number = 0;
    if (!ParseNumber(text, number)) {
        error = std::string("not a value for ") + option + ": " + text;
        return false;
    }
    // A file word holds 16 bits: a larger number would be stored cut to them.
    if (number < -1 || number > 0xFFFF) {
        error = std::string("invalid ") + option + " " + text + " (-1, or 0 to 65535 = 0xFFFF)";
        return false;
    }
    return Name(options, which, number);
}

// The words each choice can be named by, for the completion.
std::string ChoiceWords(const std::vector<SetupChoice>& choices) {
    std::string words;
    for (const SetupChoice& choice : choices)
        words += (words.empty() ? "" : " ") + choice.FlagName;
    return words;
}

// Every option of trox-setup, in the order --help lists them.
const OptionRow<SetupOptions> OptionTable[] = {
    {{"data", 0, "DIR", true, "the folder of the show's data, where trox.cfg goes"},
     [](SetupOptions& o, const char* value, std::string&) {
         o.Data = value;
         return true;
     }},
    {{"device", 0, "D", false, "detect, gus, pas, wss, sb or none (or -1, 0 to 4)",
      [] { return ChoiceWords(DeviceChoices()); }},
     [](SetupOptions& o, const char* value, std::string& error) {
         return NameChoice(o, SetDevice, DeviceChoices(), "--device", value, error);
     }},
    {{"rate", 0, "HZ", false, "mixing rate, 8000 to 48000 (default 44100)",
      [] { return ChoiceWords(RateChoices()); }},
     [](SetupOptions& o, const char* value, std::string& error) {
         const std::optional<int> rate = ParseChoice(RateChoices(), value, true);
         if (!rate) {
             error = std::string("not a value for --rate: ") + value;
             return false;
         }
         if (*rate >= MinMixRate && *rate <= MaxMixRate) return Name(o, SetRate, *rate);
         error = std::string("invalid MixRate ") + value + " (8000 to 48000)";
         return false;
     }},
    {{"mode", 0, "M", false, "auto, mono8, stereo8, mono16 or stereo16 (or 0, 5, 6, 9, 10)",
      [] { return ChoiceWords(ModeChoices()); }},
     [](SetupOptions& o, const char* value, std::string& error) {
         return NameChoice(o, SetMode, ModeChoices(), "--mode", value, error);
     }},
    {{"card-type", 0, "N", false,
      "the model within the device, 1 to 5, or -1 for the device's own"},
     [](SetupOptions& o, const char* value, std::string& error) {
         return NameNumber(o, SetCard, "--card-type", value, error);
     }},
    {{"port", 0, "N", false, "I/O port, 0 to 0xFFFF, or -1 for the device's own"},
     [](SetupOptions& o, const char* value, std::string& error) {
         return NameNumber(o, SetPort, "--port", value, error);
     }},
    {{"irq", 0, "N", false, "interrupt line, 0 to 15, or -1"},
     [](SetupOptions& o, const char* value, std::string& error) {
         return NameNumber(o, SetIrq, "--irq", value, error);
     }},
    {{"dma", 0, "N", false, "DMA channel, 0 to 7, or -1"},
     [](SetupOptions& o, const char* value, std::string& error) {
         return NameNumber(o, SetDma, "--dma", value, error);
     }},
    {{"show", 0, nullptr, false, "show the settings in the file and change nothing"},
     [](SetupOptions& o, const char*, std::string&) {
         o.Show = true;
         return true;
     }},
    {{"help", 'h', nullptr, false, "show this text"},
     [](SetupOptions& o, const char*, std::string&) {
         o.Help = true;
         return true;
     }},
    {{"version", 0, nullptr, false, "show the version"},
     [](SetupOptions& o, const char*, std::string&) {
         o.Version = true;
         return true;
     }},
    // Hidden: the bash completion the package installs, made from this table.
    {{"completion", 0, nullptr, false, nullptr},
     [](SetupOptions& o, const char*, std::string&) {
         o.Completion = true;
         return true;
     }},
};

std::string UsageText() {
    return "usage: trox-setup [--data DIR] [--device D] [--rate HZ] [--mode M] [more settings]\n"
           "\n"
           "Writes trox.cfg, the sound settings TROX plays with. On a terminal, with no settings\n"
           "given, it asks for them; settings given on the command line replace those of the "
           "file\n"
           "(or the defaults) without asking.\n"
           "\n" +
           OptionLines(DescriptionsOf<SetupOptions>(OptionTable), 19);
}

bool Parse(int argc, char** argv, SetupOptions& options, std::string& error) {
    const auto onWord = [](const char* word, std::string& why) {
        why = std::string("unexpected argument: ") + word;
        return false;
    };
    return ReadCommandLine<SetupOptions>(argc, argv, OptionTable, options, onWord, error);
}

// The settings named on the command line over Base.
SoundConfig Apply(const SetupOptions& options, SoundConfig base) {
    const SoundConfig& g = options.Given;
    const bool* n = options.Named;
    if (n[SetDevice]) base.Device = g.Device;
    if (n[SetRate]) base.MixRate = g.MixRate;
    if (n[SetMode]) base.OutputMode = g.OutputMode;
    if (n[SetCard]) base.CardType = g.CardType;
    if (n[SetPort]) base.Port = g.Port;
    if (n[SetIrq]) base.Irq = g.Irq;
    if (n[SetDma]) base.Dma = g.Dma;
    return base;
}

// Written under a new hidden name beside it and renamed over it whole, so a failure leaves the
// old file. The temporary file is made new and exclusive (mkstemp: a link or a file planted
// under a name it could take is never followed or reused), as the file itself would be
// (readable and writable as the umask allows).
bool Write(const fs::path& path, const SoundConfig& config, std::string& error) {
    const auto bytes = EncodeSoundConfig(config);
    std::string partial =
        (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const auto fail = [&](int why) {
        error = "cannot write " + path.string() + ": " + std::strerror(why);
        return false;
    };
    const int fd = mkostemp(partial.data(), O_CLOEXEC);
    if (fd < 0) return fail(errno);
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    size_t written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            ok = false;
            break;
        }
        written += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    int why = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok && rename(partial.c_str(), path.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (ok) return true;
    unlink(partial.c_str());
    return fail(why);
}

// Reads what the settings file holds (at most its first SoundConfigBytes bytes). Only a
// regular file is read: a pipe, a device or a folder under the name would block or mean
// nothing, and is refused (false, Error set) before anything is asked or written.
bool ReadSettingsFile(const fs::path& path, std::vector<uint8_t>& bytes, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = path.string() + " is not a regular file; remove it or choose another --data";
        return false;
    }
    bytes.assign(SoundConfigBytes, 0);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path.string() + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return true;
}

// Asks for the device, the rate and the mode in turn; nothing when the person leaves.
std::optional<SoundConfig> Ask(SoundConfig config) {
    const std::vector<std::string> outputs = AudioOutputNames();
    if (outputs.empty()) {
        std::printf("No audio output found on this machine: a sound card choice would end the "
                    "show with a sound error.\n");
    } else {
        std::printf("Audio outputs on this machine:");
        for (const std::string& name : outputs)
            std::printf(" [%s]", name.c_str());
        std::printf("\n");
    }
    std::vector<std::string> lines;
    size_t current = 0;
    for (size_t i = 0; i < DeviceChoices().size(); ++i) {
        const SetupChoice& choice = DeviceChoices()[i];
        std::string line = choice.Name;
        if (choice.Value >= 0 && choice.Value < DeviceNoSound)
            line += outputs.empty() ? " (no output to play through)"
                                    : " (plays through " + outputs.front() + ")";
        if (choice.Value == DeviceDetect)
            line +=
                outputs.empty() ? " (silence here)" : " (plays through " + outputs.front() + ")";
        lines.push_back(line);
        if (choice.Value == config.Device) current = i;
    }
    const auto device = AskChoice("Sound device:", lines, current);
    if (!device) return std::nullopt;
    config.Device = static_cast<int16_t>(DeviceChoices()[*device].Value);

    for (const auto* menu : {&RateChoices(), &ModeChoices()}) {
        const bool rates = menu == &RateChoices();
        lines.clear();
        current = 0;
        for (size_t i = 0; i < menu->size(); ++i) {
            lines.push_back((*menu)[i].Name);
            if ((*menu)[i].Value == (rates ? config.MixRate : config.OutputMode)) current = i;
        }
        const auto chosen = AskChoice(rates ? "Mixing rate:" : "Output mode:", lines, current);
        if (!chosen) return std::nullopt;
        if (rates)
            config.MixRate = static_cast<uint16_t>((*menu)[*chosen].Value);
        else
            config.OutputMode = static_cast<uint16_t>((*menu)[*chosen].Value);
    }
    return config;
}
} // namespace

int main(int argc, char** argv) {
    // Before anything opens a file: a closed standard stream gets /dev/null, not trox.cfg.
    FillClosedStandardStreams();
    SetupOptions options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        std::cerr << "trox-setup: " << error << "\n" << UsageText();
        return 64;
    }
    if (options.Help || options.Version || options.Completion) {
        HoldStandardOutput();
        if (options.Help)
            std::cout << UsageText() << "\n" << LookupHelpText();
        else if (options.Version)
            std::cout << "trox-setup " << TROX_VERSION << "\n";
        else
            std::cout << BashCompletion("trox-setup", DescriptionsOf<SetupOptions>(OptionTable));
        std::string why;
        if (StandardOutputWritten(why)) return 0;
        std::cerr << "trox-setup: " << why << "\n";
        return 1;
    }
    std::error_code ec;
    const DataLookup where = LookUpData(LookupInputsOfThisProcess(options.Data), HoldsDataSet);
    if (where.Place == DataPlace::Named && !fs::is_directory(where.DataDir, ec)) {
        std::cerr << "trox-setup: --data " << options.Data << ": no such directory\n";
        return 1;
    }
    DataDirectory = where.DataDir;
    // For the installed data the settings are the user's own, in their config folder.
    SettingsFile = where.SettingsFile;
    if (where.Place == DataPlace::Installed && SettingsFile.empty()) {
        std::cerr << "trox-setup: no home folder to keep the settings in ($HOME is unset)\n";
        return 1;
    }
    const fs::path path = DataFilePath("trox.cfg");

    // The settings now in the file, if it holds usable ones.
    SoundConfig current;
    bool exists = false;
    if (fs::exists(path, ec)) {
        std::vector<uint8_t> bytes;
        if (!ReadSettingsFile(path, bytes, error)) {
            std::cerr << "trox-setup: " << error << "\n";
            return 1;
        }
        const ParsedSoundConfig parsed = ParseSoundConfig(bytes);
        if (parsed.Config) {
            current = *parsed.Config;
            exists = true;
            std::cout << "Current settings in " << path.string() << ": " << DescribeConfig(current)
                      << "\n";
        } else {
            std::cout << path.string() << " cannot be used (" << parsed.Error
                      << "); starting from the defaults\n";
        }
    }
    if (options.Show) {
        if (!exists) std::cout << "No usable " << path.string() << "\n";
        return exists ? 0 : 1;
    }

    SoundConfig chosen = Apply(options, current);
    if (!options.AnyNamed) {
        if (isatty(STDIN_FILENO)) {
            const auto asked = Ask(current);
            if (!asked) {
                std::cout << "Nothing was changed.\n";
                return 0;
            }
            chosen = *asked;
        } else if (exists) {
            return 0; // nothing asked for and no one to ask: the file stays as it is
        }
    }
    const std::string refusal = CheckSoundConfig(chosen);
    if (!refusal.empty()) {
        std::cerr << "trox-setup: " << refusal << "\n";
        return 64;
    }
    if (where.Place == DataPlace::Installed && !MakeSettingsFolder(path.parent_path(), error)) {
        std::cerr << "trox-setup: cannot make " << path.parent_path().string() << ": " << error
                  << "\n";
        return 1;
    }
    if (!Write(path, chosen, error)) {
        std::cerr << "trox-setup: " << error << "\n";
        return 1;
    }
    std::cout << "Saved " << path.string() << ": " << DescribeConfig(chosen) << "\n";
    return 0;
}
