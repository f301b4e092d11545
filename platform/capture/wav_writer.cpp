// Writing 16-bit PCM audio to a WAV file.
#include "platform/capture/wav_writer.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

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
    // WriteWav never lets the count pass what 32 bits hold.
    const auto data = static_cast<uint32_t>(wav.DataBytes);
    Put32(&h[4], 36 + data);
    Put16(&h[22], static_cast<uint16_t>(wav.Channels));
    Put32(&h[24], static_cast<uint32_t>(wav.Rate));
    Put32(&h[28], static_cast<uint32_t>(wav.Rate * wav.Channels * 2));
    Put16(&h[32], static_cast<uint16_t>(wav.Channels * 2));
    Put16(&h[34], 16);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    Put32(&h[40], data);
    return h;
}
} // namespace

bool OpenWav(WavWriter& wav, const std::filesystem::path& path, int rate, int channels,
             std::string& why) {
    wav.DataBytes = 0;
    wav.Rate = rate;
    wav.Channels = channels;
    if (!OpenOutput(path, wav.Out, why)) return false;
    wav.File = fdopen(wav.Out.Descriptor, "wb");
    if (wav.File == nullptr) {
        why = std::strerror(errno);
        DiscardOutput(wav.Out);
        return false;
    }
    // Unbuffered: what a write reports written is on its way to the disk, so the header can
    // count exactly what the file holds when a write fails (a full disk).
    std::setvbuf(wav.File, nullptr, _IONBF, 0);
    const auto header = Header(wav);
    if (std::fwrite(header.data(), 1, header.size(), wav.File) == header.size()) return true;
    why = std::strerror(errno);
    std::string ignored;
    CloseWav(wav, false, ignored);
    return false;
}

bool WriteWav(WavWriter& wav, std::span<const int16_t> samples, std::string& why) {
    if (wav.File == nullptr) {
        why = "the file is not open";
        return false;
    }
    if (wav.DataBytes + 2 * samples.size() > wav.MostDataBytes) {
        // Whole sample frames written so far, then the time they last.
        const uint64_t frames = wav.DataBytes / static_cast<uint64_t>(2 * wav.Channels);
        const double seconds = static_cast<double>(frames) / wav.Rate;
        char text[160];
        std::snprintf(text, sizeof text,
                      "it would pass %.1f GiB, the most a WAV file can count; it ends whole "
                      "after %.0f s of sound",
                      static_cast<double>(wav.MostDataBytes + 44) / (1u << 30), seconds);
        why = text;
        return false;
    }
    // Little-endian on disk whatever the machine.
    std::array<uint8_t, 4096> bytes;
    size_t done = 0;
    while (done < samples.size()) {
        const size_t n = std::min(samples.size() - done, bytes.size() / 2);
        for (size_t i = 0; i < n; ++i)
            Put16(&bytes[2 * i], static_cast<uint16_t>(samples[done + i]));
        errno = 0;
        const size_t written = std::fwrite(bytes.data(), 1, 2 * n, wav.File);
        // Only whole sample frames count: the header never claims what is not there.
        const size_t frameBytes = static_cast<size_t>(2 * wav.Channels);
        wav.DataBytes += written / frameBytes * frameBytes;
        if (written != 2 * n) {
            why = std::strerror(errno != 0 ? errno : EIO);
            return false;
        }
        done += n;
    }
    return true;
}

bool CloseWav(WavWriter& wav, bool keep, std::string& why) {
    if (wav.File == nullptr) {
        DiscardOutput(wav.Out);
        return false;
    }
    if (!keep) {
        std::fclose(wav.File);
        wav.File = nullptr;
        wav.Out.Descriptor = -1;
        DiscardOutput(wav.Out);
        return true;
    }
    const auto header = Header(wav);
    // A write that failed part way may have left bytes after the last whole frame: the file
    // is cut back to what the header claims.
    std::fflush(wav.File);
    errno = 0;
    const bool cut =
        ::ftruncate(fileno(wav.File), static_cast<off_t>(header.size() + wav.DataBytes)) == 0;
    bool ok = cut && std::fseek(wav.File, 0, SEEK_SET) == 0 &&
              std::fwrite(header.data(), 1, header.size(), wav.File) == header.size();
    if (!ok) why = std::strerror(errno != 0 ? errno : EIO);
    if (std::fclose(wav.File) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    wav.File = nullptr;
    wav.Out.Descriptor = -1;
    if (!ok) {
        // What is there is not a whole WAV: the file under the name stays as it was.
        DiscardOutput(wav.Out);
        return false;
    }
    return CommitOutput(wav.Out, why);
}
