// Audio taken at the pace of display frames.
#include "platform/frame_paced_audio.h"

void FramePacedAudio::Start(AudioSource* source, int rate, uint64_t framesPassed, uint64_t taken) {
    Source = source;
    Rate = rate > 0 ? rate : 44100;
    FrameCount = framesPassed;
    HeardSamples = FrameStartSample(FrameCount, Rate);
    TakenSamples = std::max(HeardSamples, taken);
}

std::span<const int16_t> FramePacedAudio::Advance() {
    ++FrameCount;
    HeardSamples = FrameStartSample(FrameCount, Rate);
    // 1/70 s: a few hundred samples (none when the source had given them ahead).
    const auto count =
        static_cast<size_t>(HeardSamples > TakenSamples ? HeardSamples - TakenSamples : 0);
    TakenSamples += count;
    if (Source == nullptr) return {};
    Mixed.resize(2 * count);
    Source->Mix(Mixed.data(), count);
    return Mixed;
}
