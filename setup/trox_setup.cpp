// trox-setup: writes trox.cfg, the sound settings of TROX, asking on a terminal or taking them
// from the command line.
#include <fcntl.h>
#include <getopt.h>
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
#include "base/standard_streams.h"
#include "platform/sdl/sdl_backend.h"
#include "program/user_settings.h"
#include "setup/setup_choices.h"
#include "setup/setup_menu.h"
#include "sound/sound_config.h"

namespace {
namespace fs = std::filesystem;

const char* UsageText =
    "usage: trox-setup [--data DIR] [--device D] [--rate HZ] [--mode M] [more settings]\n"
    "\n"
    "Writes trox.cfg, the sound settings TROX plays with. On a terminal, with no settings\n"
    "given, it asks for them; settings given on the command line replace those of the file\n"
    "(or the defaults) without asking.\n"
    "\n"
    "  --data DIR       the folder of the show's data, where trox.cfg goes\n"
    "  --device D       detect, gus, pas, wss, sb or none (or -1, 0 to 4)\n"
    "  --rate HZ        mixing rate, 8000 to 48000 (default 44100)\n"
    "  --mode M         auto, mono8, stereo8, mono16 or stereo16 (or 0, 5, 6, 9, 10)\n"
    "  --card-type N    the model within the device, 1 to 5, or -1 for the device's own\n"
    "  --port N         I/O port, 0 to 0xFFFF, or -1 for the device's own\n"
    "  --irq N          interrupt line, 0 to 15, or -1\n"
    "  --dma N          DMA channel, 0 to 7, or -1\n"
    "  --show           show the settings in the file and change nothing\n"
    "  -h, --help       show this text\n";

enum Option {
    OptData = 256,
    OptDevice,
    OptRate,
    OptMode,
    OptCard,
    OptPort,
    OptIrq,
    OptDma,
    OptShow
};

struct SetupOptions {
    std::string Data;   // --data, "" when not given
    SoundConfig Given;  // the settings named on the command line...
    bool Named[8] = {}; // ...and which of them were named, by Option - OptDevice
    bool AnyNamed = false;
    bool Show = false;
    bool Help = false;
};

// A whole number, in decimal or (after "0x", as ports are written) in hexadecimal.
bool ParseNumber(const std::string& text, int& value) {
    const bool hex = text.rfind("0x", 0) == 0;
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(begin, end, value, hex ? 16 : 10);
    return begin != end && result.ec == std::errc{} && result.ptr == end;
}

bool Parse(int argc, char** argv, SetupOptions& options, std::string& error) {
    static const option longOptions[] = {
        {"data", required_argument, nullptr, OptData},
        {"device", required_argument, nullptr, OptDevice},
        {"rate", required_argument, nullptr, OptRate},
        {"mode", required_argument, nullptr, OptMode},
        {"card-type", required_argument, nullptr, OptCard},
        {"port", required_argument, nullptr, OptPort},
        {"irq", required_argument, nullptr, OptIrq},
        {"dma", required_argument, nullptr, OptDma},
        {"show", no_argument, nullptr, OptShow},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    int code = 0;
    while ((code = getopt_long(argc, argv, ":h", longOptions, nullptr)) != -1) {
        const std::string arg = optarg != nullptr ? optarg : "";
        std::optional<int> value;
        switch (code) {
        case 'h':
            options.Help = true;
            continue;
        case OptShow:
            options.Show = true;
            continue;
        case OptData:
            if (arg.empty()) {
                error = "--data needs a folder";
                return false;
            }
            options.Data = arg;
            continue;
        case OptDevice:
            value = ParseChoice(DeviceChoices(), arg);
            break;
        case OptRate:
            value = ParseChoice(RateChoices(), arg, true);
            if (value && (*value < MinMixRate || *value > MaxMixRate)) {
                error = "invalid MixRate " + arg + " (8000 to 48000)";
                return false;
            }
            break;
        case OptMode:
            value = ParseChoice(ModeChoices(), arg);
            break;
        case OptCard:
        case OptPort:
        case OptIrq:
        case OptDma: {
            int number = 0;
            if (!ParseNumber(arg, number)) break;
            // A file word holds 16 bits: a larger number would be stored cut to them.
            if (number < -1 || number > 0xFFFF) {
                error = std::string("invalid ") + argv[optind - 2] + " " + arg +
                        " (-1, or 0 to 65535 = 0xFFFF)";
                return false;
            }
            value = number;
            break;
        }
        case ':':
            error = std::string("option ") + argv[optind - 1] + " needs a value";
            return false;
        default:
            error = std::string("unknown option: ") + argv[optind - 1];
            return false;
        }
        if (!value) {
            error = std::string("not a value for ") + argv[optind - 2] + ": " + arg;
            return false;
        }
        SoundConfig& c = options.Given;
        switch (code) {
        case OptDevice:
            c.Device = static_cast<int16_t>(*value);
            break;
        case OptRate:
            c.MixRate = static_cast<uint16_t>(*value);
            break;
        case OptMode:
            c.OutputMode = static_cast<uint16_t>(*value);
            break;
        case OptCard:
            c.CardType = static_cast<int16_t>(*value);
            break;
        case OptPort:
            c.Port = static_cast<int16_t>(*value);
            break;
        case OptIrq:
            c.Irq = static_cast<int16_t>(*value);
            break;
        case OptDma:
            c.Dma = static_cast<int16_t>(*value);
            break;
        default:
            break;
        }
        options.Named[code - OptDevice] = true;
        options.AnyNamed = true;
    }
    if (optind < argc) {
        error = std::string("unexpected argument: ") + argv[optind];
        return false;
    }
    return true;
}

// The settings named on the command line over Base.
SoundConfig Apply(const SetupOptions& options, SoundConfig base) {
    const SoundConfig& g = options.Given;
    const bool* n = options.Named;
    if (n[0]) base.Device = g.Device;
    if (n[1]) base.MixRate = g.MixRate;
    if (n[2]) base.OutputMode = g.OutputMode;
    if (n[3]) base.CardType = g.CardType;
    if (n[4]) base.Port = g.Port;
    if (n[5]) base.Irq = g.Irq;
    if (n[6]) base.Dma = g.Dma;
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
        std::cerr << "trox-setup: " << error << "\n" << UsageText;
        return 64;
    }
    if (options.Help) {
        HoldStandardOutput();
        std::cout << UsageText << "\n" << LookupHelpText();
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
