// Parsing the command line.
#include "show/options.h"

#include <getopt.h>

#include <charconv>

#include "assets/data_lookup.h"

namespace {
// Codes start at 256 so no long option can share a value with the short results getopt_long also
// returns here ('h', ':', '?' and 1 for a plain argument); each following code is one more than
// the last.
enum Option {
    OptData = 256,
    OptFullscreen,
    OptOffline,
    OptFrames,
    OptEvery,
    OptRange,
    OptRaw,
    OptWav,
    OptMaxFrames,
    OptTimeline,
    OptTimelineFrames,
    OptEscAt,
    OptScene,
    OptUntil,
    OptVideo,
    OptVideoSize,
    OptScreenshotDir,
    OptHelp,
    OptVersion,
};

// Each entry's val is its own code and its flag is null, so getopt_long returns that code. The
// all-null entry ends the table for getopt_long, and OptionName skips it by its null name.
const option LongOptions[] = {
    {"data", required_argument, nullptr, OptData},
    {"fullscreen", no_argument, nullptr, OptFullscreen},
    {"offline", no_argument, nullptr, OptOffline},
    {"frames", required_argument, nullptr, OptFrames},
    {"every", required_argument, nullptr, OptEvery},
    {"range", required_argument, nullptr, OptRange},
    {"raw", no_argument, nullptr, OptRaw},
    {"wav", required_argument, nullptr, OptWav},
    {"max-frames", required_argument, nullptr, OptMaxFrames},
    {"timeline", required_argument, nullptr, OptTimeline},
    {"timeline-frames", no_argument, nullptr, OptTimelineFrames},
    {"esc-at", required_argument, nullptr, OptEscAt},
    {"scene", required_argument, nullptr, OptScene},
    {"until", required_argument, nullptr, OptUntil},
    {"video", required_argument, nullptr, OptVideo},
    {"video-size", required_argument, nullptr, OptVideoSize},
    {"screenshot-dir", required_argument, nullptr, OptScreenshotDir},
    {"help", no_argument, nullptr, OptHelp},
    {"version", no_argument, nullptr, OptVersion},
    {nullptr, 0, nullptr, 0},
};

// Accepts only a whole unsigned decimal that fills the text. "42" gives 42. "", " 5", "+5", "-3"
// and "12a" fail, and so does a number past UINT64_MAX, which from_chars reports as out of range.
bool ParseCount(const char* text, uint64_t& value) {
    const char* end = text + std::char_traits<char>::length(text);
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

// A list of whole numbers separated by commas.
bool ParseCountList(const std::string& text, std::vector<uint64_t>& values) {
    // "10,250" splits at the comma into 10 and 250. On the last piece comma is npos, so comma -
    // start wraps and substr takes the rest. An empty piece, as in "1,,2" or "3,", fails the
    // parse. Values are appended, so a repeated --esc-at adds to the list; a failure leaves the
    // earlier pieces in it.
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        uint64_t value = 0;
        if (!ParseCount(text.substr(start, comma - start).c_str(), value)) return false;
        values.push_back(value);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// The long name of option Code, for messages.
std::string OptionName(int code) {
    // Looks the code up in LongOptions. A code with no long entry gives the words "an option", so
    // a message still reads whole.
    for (const option& o : LongOptions)
        if (o.name != nullptr && o.val == code) return std::string("--") + o.name;
    return "an option";
}

// The options that name a file or folder must not name nothing.
bool TakesPath(int code) {
    // These six options have required values, so optarg is never null when this is true.
    // ParseOptions tests this first, so it never reads a null optarg.
    return code == OptData || code == OptFrames || code == OptWav || code == OptTimeline ||
           code == OptVideo || code == OptScreenshotDir;
}

// A video size WxH: even sides (the video codecs halve the colour planes) from 64x48 up.
bool ParseVideoSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "1440x1080" gives 1440 and 1080. Without an 'x', or with either
    // side empty or not a number, the text is refused.
    const size_t x = text.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !ParseCount(text.substr(0, x).c_str(), w) ||
        !ParseCount(text.substr(x + 1).c_str(), h))
        return false;
    // Both sides must be even and lie within 64..7680 by 48..5760, so "641x480" fails. The caps
    // also keep the casts to int exact. Width and Height change only on success.
    if (w < 64 || h < 48 || w > 7680 || h > 5760 || w % 2 != 0 || h % 2 != 0) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// What only makes sense with another option, checked once every option is read.
bool CheckCombinations(const TroxOptions& options, std::string& error) {
    // Runs after every option is read, so the order of options on the line does not matter. An
    // option counts as unused while it holds its default (Every 1, range 0 to UINT64_MAX, Raw
    // off). So "--every 1" alone passes, but "--every 2" without --frames does not.
    const bool frames = !options.Offline.FramesDir.empty();
    if (!frames && (options.Offline.Every != 1 || options.Offline.FirstFrame != 0 ||
                    options.Offline.LastFrame != UINT64_MAX || options.Offline.Raw)) {
        error = "--every, --range and --raw choose the frames --frames DIR writes; add --frames";
        return false;
    }
    // --frames and --wav both set RunOffline, so this test looks at their values and not at that
    // flag.
    if (options.RunVideo && (frames || !options.Offline.WavPath.empty())) {
        error = "--video writes the frames and the sound itself; leave out --frames and --wav";
        return false;
    }
    if (options.VideoSizeGiven && !options.RunVideo) {
        error = "--video-size sets the size of the video --video FILE writes; add --video";
        return false;
    }
    if (options.ScreenshotDirGiven && (options.RunOffline || options.RunVideo)) {
        error = "--screenshot-dir is where F12 in the window writes; it has no window offline";
        return false;
    }
    if (options.TimelineFrames && options.TimelinePath.empty()) {
        error = "--timeline-frames adds to a timeline; add --timeline FILE";
        return false;
    }
    return true;
}
} // namespace

bool ParseOptions(int argc, char** argv, TroxOptions& options, std::string& error) {
    optind = 0; // restart getopt (GNU: also re-reads its settings)
    // Stops getopt printing its own messages; every fault comes back in Error instead.
    opterr = 0;
    int code = 0;
    // "-": other arguments come back in their place; ":": a missing value is told apart.
    while ((code = getopt_long(argc, argv, "-:h", LongOptions, nullptr)) != -1) {
        const char* arg = optarg;
        // Catches an empty value such as --data= for the path options. It runs before the switch.
        if (TakesPath(code) && *arg == 0) {
            error = OptionName(code) + " needs a path, not an empty one";
            return false;
        }
        switch (code) {
        // Only the first plain argument is kept; later ones are read and dropped.
        case 1: // a non-option argument, in its place
            if (!options.HasFirstParameter) options.FirstParameter = arg;
            options.HasFirstParameter = true;
            break;
        case OptData:
            options.DataDir = arg;
            break;
        case OptFullscreen:
            options.Live.Fullscreen = true;
            break;
        case OptOffline:
            options.RunOffline = true;
            break;
        // Naming a frames folder is enough to run offline, without --offline.
        case OptFrames:
            options.RunOffline = true;
            options.Offline.FramesDir = arg;
            break;
        case OptEvery:
            // ParseCount writes Every directly. A zero or a bad number is refused before the
            // options are used.
            if (!ParseCount(arg, options.Offline.Every) || options.Offline.Every == 0) {
                error = std::string("--every takes a whole number from 1: ") + arg;
                return false;
            }
            break;
        // Splits at the first '-': "100-200" writes frames 100 to 200, and "5-5" writes one frame.
        // "200-100" is refused, and so is "-5", whose first piece is empty.
        case OptRange: {
            const std::string range = arg;
            const size_t dash = range.find('-');
            uint64_t first = 0, last = 0;
            if (dash == std::string::npos || !ParseCount(range.substr(0, dash).c_str(), first) ||
                !ParseCount(range.substr(dash + 1).c_str(), last) || last < first) {
                error = "--range takes FIRST-LAST frame numbers: " + range;
                return false;
            }
            options.Offline.FirstFrame = first;
            options.Offline.LastFrame = last;
            break;
        }
        case OptRaw:
            options.Offline.Raw = true;
            break;
        case OptWav:
            options.RunOffline = true;
            options.Offline.WavPath = arg;
            break;
        case OptMaxFrames: {
            uint64_t frames = 0;
            // One limit serves the offline, live and video settings alike.
            if (!ParseCount(arg, frames) || frames == 0) {
                error = std::string("--max-frames takes a whole number from 1: ") + arg;
                return false;
            }
            options.Offline.MaxFrames = frames;
            options.Live.MaxFrames = frames;
            options.Video.MaxFrames = frames;
            break;
        }
        case OptTimeline:
            options.TimelinePath = arg;
            break;
        case OptTimelineFrames:
            options.TimelineFrames = true;
            break;
        case OptEscAt:
            if (!ParseCountList(arg, options.EscAt)) {
                error =
                    std::string("--esc-at takes show frame numbers separated by commas: ") + arg;
                return false;
            }
            break;
        case OptScene:
            options.StartScene = arg;
            break;
        case OptUntil:
            options.UntilScene = arg;
            break;
        case OptVideo:
            options.RunVideo = true;
            options.Video.Path = arg;
            // The path is checked as soon as it is read, so a bad name stops parsing here.
            if (!VideoFormatFor(options.Video.Path)) {
                error = std::string("--video writes .mp4, .webm or .mkv files: ") + arg;
                return false;
            }
            break;
        case OptVideoSize:
            // Marked as given even before the size parses; CheckCombinations needs only the mark.
            options.VideoSizeGiven = true;
            if (!ParseVideoSize(arg, options.Video.Width, options.Video.Height)) {
                error = std::string("--video-size takes WIDTHxHEIGHT, even numbers from 64x48 "
                                    "to 7680x5760 (such as 1440x1080): ") +
                        arg;
                return false;
            }
            break;
        case OptScreenshotDir:
            options.Live.ScreenshotDir = arg;
            options.ScreenshotDirGiven = true;
            break;
        // "-h" and "--help" lead to the same flag.
        case 'h':
        case OptHelp:
            options.Help = true;
            break;
        case OptVersion:
            options.Version = true;
            break;
        // Comes from the leading ':' in the option string: a long option given without its value.
        // optopt then carries that option's code for OptionName.
        case ':':
            error = OptionName(optopt) + " needs a value";
            return false;
        // Any other code, such as '?' for an unknown option. argv[optind - 1] is the argument
        // getopt last stepped past, and the optind bounds keep that index inside argv.
        default:
            error = std::string("unknown option: ") +
                    (optind > 0 && optind <= argc ? argv[optind - 1] : "?");
            return false;
        }
    }
    // Reached only when every option parsed; the cross-checks run on the finished set.
    return CheckCombinations(options, error);
}

std::string UsageText() {
    // The adjacent literals join into one string. Adding the std::string from LookupHelpText turns
    // the result into a std::string with that text at the end.
    return "usage: trox [/B] [options]\n"
           "\n"
           "Plays TROX. With /B as the first parameter, Esc ends the current scene.\n"
           "The sound settings come from trox.cfg; trox-setup writes it (see Files below).\n"
           "\n"
           "  --data DIR        read trox.cfg and the data files from DIR\n"
           "  --fullscreen      start full screen (Alt+Enter toggles)\n"
           "  --offline         no window and no audio device; the music advances exactly\n"
           "                    1/70 s per frame, so runs repeat bit for bit\n"
           "  --frames DIR      write frames as PNG into DIR (implies --offline)\n"
           "  --every N         write every Nth frame (default 1)\n"
           "  --range A-B       write frames A to B only\n"
           "  --raw             write frames at 320x200 / 640x480 instead of 640x480 at 4:3\n"
           "  --wav FILE        write the audio as a WAV file (implies --offline)\n"
           "  --max-frames N    end the show after N frames\n"
           "  --scene ID        start the show at scene ID: the show runs unseen and exact\n"
           "                    from its start, and is shown and heard from that scene on\n"
           "  --until ID        end the show after scene ID\n"
           "                    (scene ids: opening.1 .. opening.8, main.1 .. main.8,\n"
           "                    closing.credits, closing.fades, closing.title)\n"
           "  --video FILE      render the show into a video file through ffmpeg (no window):\n"
           "                    .mp4 (H.264, AAC), .webm (VP9, Opus) or .mkv (lossless)\n"
           "  --video-size WxH  the video's size (default 960x720; the picture keeps 4:3)\n"
           "  --screenshot-dir DIR  where F12 in the window writes PNG screenshots\n"
           "                    (default: the current directory)\n"
           "  --timeline FILE   write a line per scene begin, end and mark into FILE:\n"
           "                    show frame, FrameCount, position, row, event, scene id\n"
           "                    and a mark's name\n"
           "  --timeline-frames add a line per pass to the timeline (event \"frame\")\n"
           "  --esc-at F1,F2    press Esc at these show frames, as a hand would (it reaches\n"
           "                    the show only with /B)\n"
           "  -h, --help        show this text\n"
           "  --version         show the version\n"
           "\n"
           "In the window: F1 shows or hides the overlay (scene, music, frame times),\n"
           "P or Pause pauses and resumes, F12 writes a screenshot, Alt+Enter toggles\n"
           "full screen. These keys never reach the show.\n"
           "\n" +
           std::string(LookupHelpText());
}
