// The default sound configuration file: seven little-endian words.
#include "content/sound_config.h"

#include <fstream>
#include <stdexcept>

#include "sound/sound_config.h"

namespace content {
void WriteSoundConfig(const std::filesystem::path& dir) {
    // The defaults: detect the device and its port, interrupt and DMA; 44100 Hz; the device's
    // own output mode.
    const auto bytes = EncodeSoundConfig(SoundConfig{});
    std::ofstream file(dir / "trox.cfg", std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + (dir / "trox.cfg").string());
}
} // namespace content
