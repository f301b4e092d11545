// The default sound configuration file: seven little-endian words.
#include "content/sound_config.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace content {
void WriteSoundConfig(const std::filesystem::path& dir) {
    // Device, CardType, Port, Irq, Dma: detect (-1); MixRate 44100; OutputMode 0.
    const std::array<int, 7> words = {-1, -1, -1, -1, -1, 44100, 0};
    std::ofstream file(dir / "trox.cfg", std::ios::binary);
    for (int word : words) {
        const auto value = static_cast<uint16_t>(word);
        file.put(static_cast<char>(value & 0xFF));
        file.put(static_cast<char>(value >> 8));
    }
    if (!file) throw std::runtime_error("cannot write " + (dir / "trox.cfg").string());
}
} // namespace content
