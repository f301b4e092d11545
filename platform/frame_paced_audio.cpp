// Audio taken at the pace of display frames.
#include "platform/frame_paced_audio.h"

void FramePacedAudio::Start(AudioSource* source, int rate, uint64_t framesPassed) {
    Source = source;
    Rate = rate > 0 ? rate : 44100;
    Frames = framesPassed;
    HeardSamples = FrameStartSample(Frames, Rate);
}

std::span<const int16_t> FramePacedAudio::Advance() {
    ++Frames;
    const uint64_t due = FrameStartSample(Frames, Rate);
    const auto count = static_cast<size_t>(due - HeardSamples); // 1/70 s: a few hundred
    HeardSamples = due;
    if (Source == nullptr) return {};
    Mixed.resize(2 * count);
    Source->Mix(Mixed.data(), count);
    return Mixed;
}
