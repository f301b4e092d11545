// Fuzz target: an S3M module from the input: its pattern cells read raw, its layout checked,
// and, when the player takes it, three seconds of it played with the player state looked up.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sound/module_player.h"
#include "sound/s3m_cells.h"
#include "sound/s3m_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ModuleData module;
    module.Bytes.assign(data, data + size);
    module.Cells = ReadS3mCells(module.Bytes);
    (void)module.Cells.At(static_cast<int>(size % 300), static_cast<int>(size % 70), 3);
    (void)CheckS3mLayout(module.Bytes);
    if (!IsPlayableModule(module.Bytes)) return 0;
    ModulePlayer player(44100);
    if (!player.Play(module)) return 0;
    std::vector<int16_t> mixed(2 * 630);
    for (uint64_t frame = 0; frame < 3 * 70; ++frame) {
        player.Mix(mixed.data(), 630);
        (void)player.StateAt(frame * 630);
    }
    player.Stop();
    return 0;
}
