// The viewer's overlay panel.
#include "platform/shared/overlay.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/shared/frame_clock.h"

namespace {
// Colours are 0xAARRGGBB words, as Canvas holds them; only the background has an alpha below 0xFF,
// so the picture shows through it alone.
constexpr uint32_t Background = 0xB0000000u; // black, two thirds opaque
constexpr uint32_t TextColour = 0xFFFFFFFFu;
constexpr uint32_t LabelColour = 0xFFA0A0A0u;
constexpr uint32_t MeterColour = 0xFF40E040u;
constexpr uint32_t MeterEmpty = 0xFF303030u;
constexpr uint32_t PauseColour = 0xFFFFD040u;

constexpr int Margin = 4;
// Each text line is 7 + 3 = 10 pixels tall: the glyph plus three rows of spacing.
constexpr int LineHeight = GlyphHeight + 3;
constexpr int Columns = 30; // characters a line holds
// The meter strip's height includes a bottom margin, so a bar is MeterHeight - Margin = 28 pixels
// tall.
constexpr int MeterHeight = 32;
constexpr int MeterWidth = 4, MeterGap = 1;

// Draws "LABEL value" at the start of line Line; returns the x after it.
int LabelAndValue(Canvas& canvas, int x, int line, const char* label, const std::string& value) {
    const int y = Margin + line * LineHeight;
    // The extra GlyphAdvance leaves one blank character between the label and the value, and
    // between this pair and the next.
    x += DrawText(canvas, x, y, label, LabelColour) + GlyphAdvance;
    return x + DrawText(canvas, x, y, value, TextColour) + GlyphAdvance;
}

// snprintf stops at the 64-byte buffer, so longer output is cut to 63 characters, never
// overflowed.
std::string Format(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}
} // namespace

void DrawOverlay(const OverlayInfo& info, Canvas& canvas) {
    const ShowStatus& status = info.Status;
    // A seventh line is made only to hold the PAUSED text.
    const int textLines = info.Paused ? 7 : 6;
    // This gives 8 + 30 * 6 - 1 = 187 pixels; the -1 drops the blank column after the last glyph.
    const int width = 2 * Margin + Columns * GlyphAdvance - 1;
    // This gives 8 + 60 + 32 = 100 pixels while running and 110 while paused.
    const int height = 2 * Margin + textLines * LineHeight + MeterHeight;
    ResetCanvas(canvas, width, height, Background);

    // The scene, by id and title.
    std::string scene(status.SceneId[0] != 0 ? status.SceneId.data() : "-");
    if (status.SceneTitle[0] != 0) scene.append(" ").append(status.SceneTitle.data());
    // Id and title are cut to Columns characters so they never run past the panel's right edge.
    scene.resize(std::min<size_t>(scene.size(), Columns));
    DrawText(canvas, Margin, Margin, scene, TextColour);

    int x = LabelAndValue(canvas, Margin, 1, "POS", std::to_string(status.Position));
    LabelAndValue(canvas, x, 1, "ROW", std::to_string(status.Row));
    LabelAndValue(canvas, Margin, 2, "FRAMECOUNT", std::to_string(status.FrameCount));
    // Example: if DisplayRate were 70, frame 7000 gives 10000 hundredths, which prints as
    // "1:40.00".
    const uint64_t hundredths = info.ShowFrame * 100 / DisplayRate;
    x = LabelAndValue(canvas, Margin, 3, "FRAME", std::to_string(info.ShowFrame));
    LabelAndValue(canvas, x, 3, "AT",
                  Format("%" PRIu64 ":%02" PRIu64 ".%02" PRIu64, hundredths / 6000,
                         hundredths / 100 % 60, hundredths % 100));
    x = LabelAndValue(canvas, Margin, 4, "PASS", Format("%.1f MS", info.PassMilliseconds));
    LabelAndValue(canvas, x, 4, "DROPPED", std::to_string(info.DroppedFrames));
    x = LabelAndValue(canvas, Margin, 5, "DELAY", Format("%+d MS", info.AudioDelay));
    LabelAndValue(canvas, x, 5, "LATENCY", Format("%.0f MS", info.LatencyMilliseconds));
    if (info.Paused) DrawText(canvas, Margin, Margin + 6 * LineHeight, "PAUSED", PauseColour);

    // A meter per channel: a bar that rises with the channel's volume bar (0..64).
    const int top = Margin + textLines * LineHeight;
    // ChannelCount is capped at the array's size, so the loop never reads past Meters.
    const int channels = std::min<int>(status.ChannelCount, static_cast<int>(status.Meters.size()));
    for (int c = 0; c < channels; ++c) {
        // Meters are spaced 4 + 1 = 5 pixels apart from the left margin.
        const int left = Margin + c * (MeterWidth + MeterGap);
        // Volumes above 64 are clamped, then scaled to the bar: 32 fills 32 * 28 / 64 = 14 pixels.
        const int level = std::min<int>(status.Meters[c], 64) * (MeterHeight - Margin) / 64;
        // The grey full-height slot is drawn first, then the green level over it, rising from the
        // bottom.
        FillRect(canvas, left, top, MeterWidth, MeterHeight - Margin, MeterEmpty);
        FillRect(canvas, left, top + MeterHeight - Margin - level, MeterWidth, level, MeterColour);
    }
}

std::string AudioDelayText(int milliseconds) {
    // %+d always prints a sign: -20 gives "AUDIO DELAY -20 MS".
    return Format("AUDIO DELAY %+d MS", milliseconds);
}

void DrawTag(const char* text, Canvas& canvas) {
    // The width fits the text less its trailing blank column, with a margin on each side.
    ResetCanvas(canvas, TextWidth(text) - 1 + 2 * Margin, GlyphHeight + 2 * Margin, Background);
    DrawText(canvas, Margin, Margin, text, PauseColour);
}

// The checks run in order: the overlay beats the pause tag, which beats the delay tag; on false
// the canvas is left untouched.
bool DrawWindowOverlay(bool on, uint64_t showFrame, const FrameClock& clock, bool delayTag,
                       Canvas& canvas) {
    if (on) {
        OverlayInfo info;
        info.Status = LatestShowStatus();
        info.ShowFrame = showFrame;
        // Nanoseconds are divided by 1e6 to give milliseconds, keeping the fraction.
        info.PassMilliseconds = static_cast<double>(clock.LastPassNanoseconds()) / 1e6;
        info.DroppedFrames = clock.DroppedFrames();
        info.Paused = clock.Paused();
        info.AudioDelay = clock.AudioDelay();
        info.LatencyMilliseconds = static_cast<double>(clock.LatencyNanoseconds()) / 1e6;
        DrawOverlay(info, canvas);
    } else if (clock.Paused()) {
        DrawTag("PAUSED", canvas);
    } else if (delayTag) {
        DrawTag(AudioDelayText(clock.AudioDelay()).c_str(), canvas);
    } else {
        return false;
    }
    return true;
}
