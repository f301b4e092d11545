// The command line: every option declared once, in one table, from which the parser and the
// --help text are made.
#include "program/options.h"

#include <charconv>
#include <string_view>

#include "assets/data_lookup.h"
#include "base/option_table.h"
#include "platform/platform.h"
#include "show/programme.h"

namespace {
// Succeeds only when the whole text is decimal digits that fit in uint64_t: from_chars takes no
// sign, space or prefix for an unsigned type, sets ec on an empty text or an overflow, and the end
// check refuses trailing text, so "12x" fails rather than giving 12.
bool ParseCount(const char* text, uint64_t& value) {
    const char* end = text + std::char_traits<char>::length(text);
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

// A list of whole numbers separated by commas.
bool ParseCountList(const std::string& text, std::vector<uint64_t>& values) {
    // Values is appended to, never cleared, and keeps the numbers read before a piece fails;
    // "3,10" pushes 3 then 10.
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        uint64_t value = 0;
        // With no comma left, comma - start wraps to a huge count and substr stops at the text's
        // end, taking the last piece; an empty piece, as in "1,,2", a trailing comma or an empty
        // text, fails ParseCount.
        if (!ParseCount(text.substr(start, comma - start).c_str(), value)) return false;
        values.push_back(value);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// A moment of the show, M:SS.FF (FF frames at 70 a second), as a show frame.
bool ParseMoment(const std::string& text, uint64_t& frame) {
    // The fields are fixed by position: one to three minute digits before the first colon, exactly
    // two second digits, then the dot three places after the colon and exactly two frame digits.
    const size_t colon = text.find(':');
    const size_t dot = text.find('.');
    uint64_t minutes = 0, seconds = 0, frames = 0;
    // The first '.' must sit right after the two second digits and the text must end two places
    // after it, so "1:5.35" and "1:05.350" fail; seconds above 59 and frames at or above
    // DisplayRate fail too.
    if (colon == std::string::npos || dot == std::string::npos || dot != colon + 3 ||
        text.size() != dot + 3 || colon == 0 || colon > 3 ||
        !ParseCount(text.substr(0, colon).c_str(), minutes) ||
        !ParseCount(text.substr(colon + 1, 2).c_str(), seconds) ||
        !ParseCount(text.substr(dot + 1).c_str(), frames) || seconds > 59 ||
        frames >= static_cast<uint64_t>(DisplayRate))
        return false;
    // For "1:05.35" at 70 frames a second: (1 * 60 + 5) * 70 + 35 = 4585; Frame is written only on
    // success.
    frame = (minutes * 60 + seconds) * static_cast<uint64_t>(DisplayRate) + frames;
    return true;
}

// A video size WxH: even sides (the video codecs halve the colour planes) from 64x48 up.
bool ParseVideoSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x'; on any failure Width and Height are left as they were.
    const size_t x = text.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !ParseCount(text.substr(0, x).c_str(), w) ||
        !ParseCount(text.substr(x + 1).c_str(), h))
        return false;
    // The caps keep the casts to int below in range; "960x720" passes, while "961x720" and "32x24"
    // fail.
    if (w < 64 || h < 48 || w > 7680 || h > 5760 || w % 2 != 0 || h % 2 != 0) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Every option of the show, in the order --help lists them.
const OptionRow<TroxOptions> OptionTable[] = {
    {{"data", 0, "DIR", true, "read trox.cfg and the data files from DIR"},
     [](TroxOptions& o, const char* value, std::string&) {
         o.DataDir = value;
         return true;
     }},
    {{"fullscreen", 0, nullptr, false, "start full screen (Alt+Enter toggles)"},
     [](TroxOptions& o, const char*, std::string&) {
         o.Live.Fullscreen = true;
         return true;
     }},
    {{"offline", 0, nullptr, false,
      "no window and no audio device; the music advances exactly\n"
      "1/70 s per frame, so runs repeat bit for bit"},
     [](TroxOptions& o, const char*, std::string&) {
         o.RunOffline = true;
         return true;
     }},
    {{"frames", 0, "DIR", true, "write frames as PNG into DIR (implies --offline)"},
     [](TroxOptions& o, const char* value, std::string&) {
         // Setting RunOffline here is how --frames implies --offline; --wav does the same.
         o.RunOffline = true;
         o.Offline.FramesDir = value;
         return true;
     }},
    {{"every", 0, "N", false, "write every Nth frame (default 1)"},
     [](TroxOptions& o, const char* value, std::string& error) {
         // Zero parses as a count but is refused, so Every is at least 1 whenever the option is
         // accepted.
         if (ParseCount(value, o.Offline.Every) && o.Offline.Every != 0) return true;
         error = std::string("--every takes a whole number from 1: ") + value;
         return false;
     }},
    {{"range", 0, "A-B", false, "write frames A to B only"},
     [](TroxOptions& o, const char* value, std::string& error) {
         // The first dash splits the text, so "100-200" gives FirstFrame 100 and LastFrame 200,
         // "5-5" a single frame, and a reversed "200-100" fails; both fields change only when the
         // whole range parses.
         const std::string range = value;
         const size_t dash = range.find('-');
         uint64_t first = 0, last = 0;
         if (dash == std::string::npos || !ParseCount(range.substr(0, dash).c_str(), first) ||
             !ParseCount(range.substr(dash + 1).c_str(), last) || last < first) {
             error = "--range takes FIRST-LAST frame numbers: " + range;
             return false;
         }
         o.Offline.FirstFrame = first;
         o.Offline.LastFrame = last;
         return true;
     }},
    {{"raw", 0, nullptr, false, "write frames at 320x200 / 640x480 instead of 640x480 at 4:3"},
     [](TroxOptions& o, const char*, std::string&) {
         o.Offline.Raw = true;
         return true;
     }},
    {{"wav", 0, "FILE", true, "write the audio as a WAV file (implies --offline)"},
     [](TroxOptions& o, const char* value, std::string&) {
         o.RunOffline = true;
         o.Offline.WavPath = value;
         return true;
     }},
    {{"max-frames", 0, "N", false,
      "end the show after N frames, counted from the first one\n"
      "shown (with --scene, that scene's first) through every\n"
      "round of --loop"},
     [](TroxOptions& o, const char* value, std::string& error) {
         // One count goes to all three backends' options, so the limit holds whichever one
         // MakeChosenBackend builds later; zero is refused.
         uint64_t frames = 0;
         if (!ParseCount(value, frames) || frames == 0) {
             error = std::string("--max-frames takes a whole number from 1: ") + value;
             return false;
         }
         o.Offline.MaxFrames = frames;
         o.Live.MaxFrames = frames;
         o.Video.MaxFrames = frames;
         return true;
     }},
    {{"scene", 0, "ID", false,
      "start the show at scene ID: the show runs unseen and exact\n"
      "from its start, and is shown and heard from that scene on",
      ProgrammeList},
     [](TroxOptions& o, const char* value, std::string& error) {
         // StartScene is stored before CheckSceneId runs, so it keeps the text even when the id is
         // refused and false is returned.
         o.StartScene = value;
         return CheckSceneId(value, error);
     }},
    {{"at", 0, "M:SS.FF", false,
      "start the show at this moment (FF: frames at 70 Hz, as\n"
      "--list-scenes writes): the show runs unseen and exact up to\n"
      "it (from the start of --scene ID, the scene it falls in)"},
     [](TroxOptions& o, const char* value, std::string& error) {
         // AtFrame stays unchanged unless the whole moment parses.
         if (ParseMoment(value, o.AtFrame)) return true;
         error = std::string("--at takes a moment M:SS.FF (FF from 00 to 69): ") + value;
         return false;
     }},
    {{"until", 0, "ID", false, "end the show after scene ID", ProgrammeList},
     [](TroxOptions& o, const char* value, std::string& error) {
         o.UntilScene = value;
         return CheckSceneId(value, error);
     }},
    {{"loop", 0, nullptr, false,
      "play the show again from its start (or --scene) after the\n"
      "farewell text, until the window is closed or Ctrl+C"},
     [](TroxOptions& o, const char*, std::string&) {
         // Live.KeepWindow is set with Loop; CheckCombinations later refuses --loop together with
         // --video, --frames, --wav or --timeline.
         o.Loop = true;
         o.Live.KeepWindow = true;
         return true;
     }},
    {{"list-scenes", 0, nullptr, false,
      "print every scene's id, start (m:ss.ff, ff frames at 70 Hz),\n"
      "length and title, from a quick unseen run, and exit"},
     [](TroxOptions& o, const char*, std::string&) {
         o.ListScenes = true;
         return true;
     }},
    {{"list-data-files", 0, nullptr, false,
      "print the data files the show reads, in the order it first\n"
      "opens them, each with the scene that needs it first, from a\n"
      "quick unseen run, and exit"},
     [](TroxOptions& o, const char*, std::string&) {
         o.ListDataFiles = true;
         return true;
     }},
    {{"audio-delay", 0, "MS", false,
      "show the picture MS milliseconds after the sound (negative:\n"
      "before), for outputs later than they say; [ and ] in the\n"
      "window change it by 10 ms"},
     [](TroxOptions& o, const char* value, std::string& error) {
         // Parsed as a signed int, unlike the counts, so a leading minus is taken; the whole text
         // must be the number, within -MaxAudioDelay to MaxAudioDelay inclusive.
         const char* end = value + std::char_traits<char>::length(value);
         int delay = 0;
         const auto result = std::from_chars(value, end, delay);
         if (result.ec != std::errc{} || result.ptr != end || delay < -MaxAudioDelay ||
             delay > MaxAudioDelay) {
             error = "--audio-delay takes milliseconds from " + std::to_string(-MaxAudioDelay) +
                     " to " + std::to_string(MaxAudioDelay) + ": " + value;
             return false;
         }
         o.Live.AudioDelay = delay;
         // A separate flag records that the option was given, since 0 is a valid delay and
         // CheckCombinations must refuse even --audio-delay 0 offline or with a video.
         o.AudioDelayGiven = true;
         return true;
     }},
    {{"video", 0, "FILE", true,
      "render the show into a video file through ffmpeg (no window):\n"
      ".mp4 (H.264, AAC), .webm (VP9, Opus) or .mkv (lossless)"},
     [](TroxOptions& o, const char* value, std::string& error) {
         // RunVideo and Path are set before VideoFormatFor is asked, so a refused name still
         // leaves them set when false returns.
         o.RunVideo = true;
         o.Video.Path = value;
         if (VideoFormatFor(o.Video.Path)) return true;
         error = std::string("--video writes .mp4, .webm or .mkv files: ") + value;
         return false;
     }},
    {{"video-size", 0, "WxH", false, "the video's size (default 960x720; the picture keeps 4:3)"},
     [](TroxOptions& o, const char* value, std::string& error) {
         // VideoSizeGiven is set even when the size is refused; CheckCombinations uses it to
         // require --video, because the width and height themselves cannot show whether the option
         // was given.
         o.VideoSizeGiven = true;
         if (ParseVideoSize(value, o.Video.Width, o.Video.Height)) return true;
         error = std::string("--video-size takes WIDTHxHEIGHT, even numbers from 64x48 "
                             "to 7680x5760 (such as 1440x1080): ") +
                 value;
         return false;
     }},
    {{"screenshot-dir", 0, "DIR", true,
      "where F12 in the window writes PNG screenshots\n"
      "(default: the current directory)"},
     [](TroxOptions& o, const char* value, std::string&) {
         o.Live.ScreenshotDir = value;
         // As with the audio delay, a flag and not the directory tells CheckCombinations that the
         // option was given.
         o.ScreenshotDirGiven = true;
         return true;
     }},
    {{"timeline", 0, "FILE", true,
      "write a line per scene begin, end and mark into FILE:\n"
      "show frame, FrameCount, position, row, event, scene id\n"
      "and a mark's name"},
     [](TroxOptions& o, const char* value, std::string&) {
         o.TimelinePath = value;
         return true;
     }},
    {{"timeline-frames", 0, nullptr, false,
      "add a line per pass to the timeline (event \"frame\")"},
     [](TroxOptions& o, const char*, std::string&) {
         o.TimelineFrames = true;
         return true;
     }},
    {{"esc-at", 0, "F1,F2", false,
      "press Esc at these show frames, as a hand would (it reaches\n"
      "the show only with /B)"},
     [](TroxOptions& o, const char* value, std::string& error) {
         // Each --esc-at adds to the frames already in EscAt; on a bad list, the numbers before
         // the bad piece have already been added.
         if (ParseCountList(value, o.EscAt)) return true;
         error = std::string("--esc-at takes show frame numbers separated by commas: ") + value;
         return false;
     }},
    {{"help", 'h', nullptr, false, "show this text"},
     [](TroxOptions& o, const char*, std::string&) {
         o.Help = true;
         return true;
     }},
    {{"version", 0, nullptr, false, "show the version"},
     [](TroxOptions& o, const char*, std::string&) {
         o.Version = true;
         return true;
     }},
    // Hidden: the bash completion the package installs, made from this table.
    {{"completion", 0, nullptr, false, nullptr},
     [](TroxOptions& o, const char*, std::string&) {
         o.Completion = true;
         return true;
     }},
};

// What only makes sense with another option, checked once every option is read.
bool CheckCombinations(const TroxOptions& options, std::string& error) {
    // Frames is judged by a non-empty FramesDir, and the other offline choices by their untouched
    // values (1, 0, UINT64_MAX, false) rather than a Given flag, so --every 1 alone passes.
    const bool frames = !options.Offline.FramesDir.empty();
    if (!frames && (options.Offline.Every != 1 || options.Offline.FirstFrame != 0 ||
                    options.Offline.LastFrame != UINT64_MAX || options.Offline.Raw)) {
        error = "--every, --range and --raw choose the frames --frames DIR writes; add --frames";
        return false;
    }
    if (options.RunVideo && (frames || !options.Offline.WavPath.empty())) {
        error = "--video writes the frames and the sound itself; leave out --frames and --wav";
        return false;
    }
    if (options.VideoSizeGiven && !options.RunVideo) {
        error = "--video-size sets the size of the video --video FILE writes; add --video";
        return false;
    }
    // RunOffline is also true after --frames or --wav, which set it, so a screenshot directory is
    // refused with those as well.
    if (options.ScreenshotDirGiven && (options.RunOffline || options.RunVideo)) {
        error = "--screenshot-dir is where F12 in the window writes; it has no window offline";
        return false;
    }
    if (options.Loop && options.RunVideo) {
        error = "--loop plays until stopped, and a video needs an end; leave out one of them";
        return false;
    }
    if (options.Loop &&
        (frames || !options.Offline.WavPath.empty() || !options.TimelinePath.empty())) {
        error = "--loop plays until stopped: --frames, --wav and --timeline would grow without "
                "end or be written over each round; leave out --loop or them";
        return false;
    }
    if (options.AudioDelayGiven && (options.RunOffline || options.RunVideo)) {
        error = "--audio-delay moves the window's picture against its sound; it has no window "
                "offline";
        return false;
    }
    // AtFrame 0 counts as not given, so --at 0:00.00 with --video passes; any later moment is
    // refused.
    if (options.AtFrame > 0 && options.RunVideo) {
        error = "--at starts a window or an offline run at a moment; a video starts at a scene "
                "(--scene)";
        return false;
    }
    if (options.TimelineFrames && options.TimelinePath.empty()) {
        error = "--timeline-frames adds to a timeline; add --timeline FILE";
        return false;
    }
    return true;
}

// Appends Words to Text as lines of at most Width characters, each begun with Indent.
void AppendWrapped(std::string& text, std::string_view words, std::string_view indent,
                   size_t width) {
    // Each line starts as Indent; with Indent "  ", Width 10 and Words "ab cd efgh", "  ab cd" (7)
    // takes no "efgh" since 7 + 1 + 4 = 12 exceeds 10, so the text gets "  ab cd" and "  efgh".
    std::string line(indent);
    size_t start = 0;
    while (start < words.size()) {
        // Words are split on single spaces only, so two spaces in a row give an empty word that
        // adds a space to the line.
        size_t end = words.find(' ', start);
        if (end == std::string_view::npos) end = words.size();
        const std::string_view word = words.substr(start, end - start);
        // The break needs a word already on the line, so a word longer than Width still goes alone
        // on a line of its own rather than leaving an empty one.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
            text += line + '\n';
            line = indent;
        }
        if (line.size() > indent.size()) line += ' ';
        line += word;
        start = end + 1;
    }
    // Only a line holding a word is written, so empty Words adds nothing.
    if (line.size() > indent.size()) text += line + '\n';
}
} // namespace

// The table's handlers and onWord fill one TroxOptions, and the combination rules run only after
// all of it is read, as they need every option; && skips them when reading already failed, leaving
// that Error.
bool ParseOptions(int argc, char** argv, TroxOptions& options, std::string& error) {
    const auto onWord = [&](const char* word, std::string&) {
        // The show reads its first word as its switch and ignores the rest, as it always did;
        // a word that is not an exact /B is told, so a mistyped switch or option is not
        // ignored in silence.
        if (!options.HasFirstParameter) options.FirstParameter = word;
        options.HasFirstParameter = true;
        // The test is exact and case-sensitive: "/b" or "B", even as the first word, is kept in
        // IgnoredWords while still becoming FirstParameter.
        if (std::string_view(word) != "/B") options.IgnoredWords.push_back(word);
        return true;
    };
    return ReadCommandLine<TroxOptions>(argc, argv, OptionTable, options, onWord, error) &&
           CheckCombinations(options, error);
}

std::string UsageText() {
    std::string text =
        "usage: trox [/B] [options]\n"
        "\n"
        "Plays TROX. With /B as the first parameter, Esc skips ahead: the scene shown\n"
        "ends and the rest of its part flashes by, a frame a scene. Esc in the opening\n"
        "goes on at the main part; Esc in the main part or the credits goes on at the\n"
        "closing's fades, which with the title page always play to the end.\n"
        "The sound settings come from trox.cfg; trox-setup writes it (see Files\n"
        "below).\n"
        "\n";
    // The option's names take the first column, its help the second, from column 20 on.
    text += OptionLines(DescriptionsOf<TroxOptions>(OptionTable), 20);
    text += "\nThe scenes, for --scene and --until:\n";
    // The scene list is wrapped to at most 78 columns, each line indented by two spaces.
    AppendWrapped(text, ProgrammeList(), "  ", 78);
    text += "\n"
            "In the window: F1 shows or hides the overlay (scene, music, frame times),\n"
            "P or Pause pauses and resumes, F12 writes a screenshot, Alt+Enter toggles\n"
            "full screen, [ and ] move the audio delay by 10 ms. Page Down (or Right)\n"
            "goes to the next scene, Page Up (or Left) to the start of the scene, or of\n"
            "the one before in its first two seconds, Home to the start of the show.\n"
            "These keys never reach the show.\n"
            "\n";
    text += LookupHelpText();
    return text;
}

std::string CompletionScript() {
    // The script is made from the same descriptions as the --help option lines, so a row added to
    // OptionTable reaches both; "/B" is passed as the show's one extra word.
    return BashCompletion("trox", DescriptionsOf<TroxOptions>(OptionTable), "/B");
}
