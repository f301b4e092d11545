// The exact audio clock.
#include "platform/shared/exact_audio.h"

// Open sets OutputOpen before returning the fixed format, so a later Start mixes at OfflineRate
// and Advance hands on the mixed samples instead of silence.
std::optional<AudioFormat> ExactAudio::Open() {
    OutputOpen = true;
    return AudioFormat{OfflineRate, 2, 16};
}

void ExactAudio::Start(AudioSource* source, int rate, uint64_t framesPassed) {
    Source = source;
    // An open output mixes at 44100 Hz (the format Open gave).
    Paced.Start(source, OutputOpen ? OfflineRate : rate, framesPassed);
}

void ExactAudio::Close() {
    Source = nullptr;
    Paced.Stop();
    OutputOpen = false;
}

std::span<const int16_t> ExactAudio::Advance() {
    const std::span<const int16_t> mixed = Paced.Advance();
    // Paced.Advance has already run, so without a source or open output the music still moves on
    // while the frame is 1260 zero values (630 stereo pairs).
    if (Source != nullptr && OutputOpen) {
        Samples.assign(mixed.begin(), mixed.end());
    } else {
        Samples.assign(2 * OfflineSamplesPerFrame, 0);
    }
    return Samples;
}
