// The progress line.
#include "platform/shared/progress_bar.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/platform.h"
#include "platform/time_source.h"

namespace {
constexpr int64_t Second = 1'000'000'000;

// "m:ss" of a number of seconds.
void PrintTime(char* out, size_t size, uint64_t seconds) {
    std::snprintf(out, size, "%" PRIu64 ":%02" PRIu64, seconds / 60, seconds % 60);
}
} // namespace

void ProgressBar::Update(uint64_t frame) {
    if (!Enabled || Ended) return;
    const int64_t now = SteadyTime().Now();
    if (!Started) {
        Started = true;
        FirstFrame = frame;
        StartedAt = now;
    }
    Frame = frame + 1;
    // A few times a second is enough for an eye, and costs nothing.
    if (now - DrawnAt < Second / 4) return;
    DrawnAt = now;
    Draw(false);
}

void ProgressBar::End() {
    if (!Enabled || Ended || !Started) return;
    Ended = true;
    Draw(true);
    std::fputc('\n', stderr);
}

void ProgressBar::Draw(bool done) {
    const double elapsed = static_cast<double>(SteadyTime().Now() - StartedAt) / Second;
    const uint64_t rendered = Frame - FirstFrame;
    // Show seconds a second, once there is a second to tell it by (the first frames after a
    // seek or a start would give wild numbers).
    const double speed = elapsed >= 1 || (done && elapsed > 0)
                             ? static_cast<double>(rendered) / DisplayRate / elapsed
                             : 0;
    char shown[32], left[48] = "";
    PrintTime(shown, sizeof shown, Frame / DisplayRate);
    std::fprintf(stderr, "\r");
    if (Estimated > FirstFrame || done) {
        constexpr int Width = 30;
        const uint64_t total = done ? Frame : std::max(Estimated, Frame + 1);
        const uint64_t span = std::max<uint64_t>(total - FirstFrame, 1);
        const uint64_t part = std::min(rendered, span);
        char bar[Width + 1];
        const int filled = static_cast<int>(part * Width / span);
        for (int i = 0; i < Width; ++i)
            bar[i] = i < filled ? '#' : '.';
        bar[Width] = 0;
        std::fprintf(stderr, "[%s] %3d%%  ", bar, static_cast<int>(part * 100 / span));
        if (!done && speed > 0) {
            char time[32];
            PrintTime(
                time, sizeof time,
                static_cast<uint64_t>(static_cast<double>(total - Frame) / DisplayRate / speed));
            std::snprintf(left, sizeof left, "  %s left", time);
        }
    }
    char pace[32] = "-";
    if (speed > 0) std::snprintf(pace, sizeof pace, "%.1fx", speed);
    std::fprintf(stderr, "frame %" PRIu64 "  %s  %s%s   ", Frame, shown, pace, left);
    std::fflush(stderr);
}
