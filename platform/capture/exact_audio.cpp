// The exact audio clock.
#include "platform/capture/exact_audio.h"

std::optional<AudioFormat> ExactAudio::Open() {
    OutputOpen = true;
    return AudioFormat{OfflineRate, 2, 16};
}

void ExactAudio::Start(AudioSource* source, int rate, uint64_t framesPassed) {
    Source = source;
    // An open output mixes at 44100 Hz (the format Open gave).
    SourceRate = OutputOpen || rate <= 0 ? OfflineRate : rate;
    SourceFrames = framesPassed;
    // Frames already played at the source rate, converted to samples with the same formula Advance
    // uses, so the next Advance mixes only the difference.
    HeardSamples = SourceFrames * static_cast<uint64_t>(SourceRate) / 70;
}

void ExactAudio::Close() {
    Source = nullptr;
    OutputOpen = false;
}

std::span<const int16_t> ExactAudio::Advance() {
    ++SourceFrames;
    // Taken from the total frame count rather than added per frame, so rounding never builds up:
    // at 48000 Hz, frame 1 gives 685 and frame 2 gives 1371, so the second frame gets 686.
    const uint64_t due = SourceFrames * static_cast<uint64_t>(SourceRate) / 70;
    if (Source != nullptr) {
        // Two values a sample, one per channel.
        Mixed.resize(2 * (due - HeardSamples));
        Source->Mix(Mixed.data(), due - HeardSamples);
    }
    // Advanced even without a source, so the clock keeps time.
    HeardSamples = due;
    if (Source != nullptr && OutputOpen) {
        Samples.assign(Mixed.begin(), Mixed.end());
    } else {
        // Without a source or an open output, a frame of silence at the fixed offline size.
        Samples.assign(2 * OfflineSamplesPerFrame, 0);
    }
    return Samples;
}
