// Writing 16-bit PCM audio to a WAV file.
#include "platform/capture/wav_writer.h"

#include <unistd.h>

#include <array>

namespace {
void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}
void Put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

std::array<uint8_t, 44> Header(const WavWriter& wav) {
    std::array<uint8_t, 44> h{'R', 'I', 'F', 'F', 0,   0,  0, 0, 'W', 'A', 'V',
                              'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,   1,   0};
    Put32(&h[4], 36 + wav.DataBytes);
    Put16(&h[22], static_cast<uint16_t>(wav.Channels));
    Put32(&h[24], static_cast<uint32_t>(wav.Rate));
    Put32(&h[28], static_cast<uint32_t>(wav.Rate * wav.Channels * 2));
    Put16(&h[32], static_cast<uint16_t>(wav.Channels * 2));
    Put16(&h[34], 16);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    Put32(&h[40], wav.DataBytes);
    return h;
}
} // namespace

bool OpenWav(WavWriter& wav, const std::filesystem::path& path, int rate, int channels) {
    wav.File = std::fopen(path.c_str(), "wb");
    wav.DataBytes = 0;
    wav.Rate = rate;
    wav.Channels = channels;
    if (wav.File == nullptr) return false;
    // Unbuffered: what a write reports written is on its way to the disk, so the header can
    // count exactly what the file holds when a write fails (a full disk).
    std::setvbuf(wav.File, nullptr, _IONBF, 0);
    const auto header = Header(wav);
    return std::fwrite(header.data(), 1, header.size(), wav.File) == header.size();
}

bool WriteWav(WavWriter& wav, std::span<const int16_t> samples) {
    if (wav.File == nullptr) return false;
    // Little-endian on disk whatever the machine.
    std::array<uint8_t, 4096> bytes;
    size_t done = 0;
    while (done < samples.size()) {
        const size_t n = std::min(samples.size() - done, bytes.size() / 2);
        for (size_t i = 0; i < n; ++i)
            Put16(&bytes[2 * i], static_cast<uint16_t>(samples[done + i]));
        const size_t written = std::fwrite(bytes.data(), 1, 2 * n, wav.File);
        // Only whole sample frames count: the header never claims what is not there.
        const size_t frameBytes = static_cast<size_t>(2 * wav.Channels);
        wav.DataBytes += static_cast<uint32_t>(written / frameBytes * frameBytes);
        if (written != 2 * n) return false;
        done += n;
    }
    return true;
}

bool CloseWav(WavWriter& wav) {
    if (wav.File == nullptr) return false;
    const auto header = Header(wav);
    // A write that failed part way may have left bytes after the last whole frame: the file
    // is cut back to what the header claims.
    std::fflush(wav.File);
    const bool cut =
        ::ftruncate(fileno(wav.File), static_cast<off_t>(header.size() + wav.DataBytes)) == 0;
    bool ok = cut && std::fseek(wav.File, 0, SEEK_SET) == 0 &&
              std::fwrite(header.data(), 1, header.size(), wav.File) == header.size();
    ok = std::fclose(wav.File) == 0 && ok;
    wav.File = nullptr;
    return ok;
}
