// Fuzz target: a sound configuration file from the input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/sound_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ParsedSoundConfig parsed = ParseSoundConfig(std::span<const uint8_t>(data, size));
    if (parsed.Config && parsed.Config->MixRate == 0) __builtin_trap(); // never accepted
    return 0;
}
