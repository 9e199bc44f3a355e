// Builds WAV files in memory for the audio tests, so no binary test files are kept.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace es::test {

inline void PutU16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(tag[i]));
}
inline void SetU32(std::vector<std::uint8_t>& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = std::uint8_t(v >> (8 * i));
}
inline void SetU16(std::vector<std::uint8_t>& b, size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

// Interleaved PCM of a sine at `hz` with amplitude `amp` (0..1) on every channel.
inline std::vector<std::uint8_t> Sine(int channels, int rate, int bits, int frames, float hz = 440,
                                      float amp = 0.5f) {
    std::vector<std::uint8_t> pcm;
    for (int f = 0; f < frames; ++f) {
        const float s = amp * std::sin(2.0f * 3.14159265f * hz * float(f) / float(rate));
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                pcm.push_back(std::uint8_t(std::lround(128.0f + 127.0f * s)));
            else
                PutU16(pcm, std::uint16_t(std::int16_t(std::lround(32767.0f * s))));
        }
    }
    return pcm;
}

struct WavLayout {
    bool extensible = false;    // WAVE_FORMAT_EXTENSIBLE header
    bool oddChunkFirst = false; // a 3-byte "LIST" chunk (plus its pad byte) before "fmt "
    bool dataFirst = false;     // "data" before "fmt "
};

// A WAV file. Offsets for tampering: RIFF size at 4; without extras the fmt chunk starts at 12
// (channels at 22, rate at 24, block align at 32, bits at 34) and "data" at 36 (size at 40).
inline std::vector<std::uint8_t> Wav(int channels, int rate, int bits, const std::vector<std::uint8_t>& pcm,
                                     WavLayout layout = {}) {
    std::vector<std::uint8_t> fmt;
    PutTag(fmt, "fmt ");
    PutU32(fmt, layout.extensible ? 40 : 16);
    PutU16(fmt, layout.extensible ? 0xFFFE : 1);
    PutU16(fmt, std::uint32_t(channels));
    PutU32(fmt, std::uint32_t(rate));
    PutU32(fmt, std::uint32_t(rate * channels * bits / 8));
    PutU16(fmt, std::uint32_t(channels * bits / 8));
    PutU16(fmt, std::uint32_t(bits));
    if (layout.extensible) {
        PutU16(fmt, 22);
        PutU16(fmt, std::uint32_t(bits));
        PutU32(fmt, channels == 1 ? 0x4 : 0x3);
        const std::uint8_t pcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                          0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), pcmGuid, pcmGuid + 16);
    }
    std::vector<std::uint8_t> data;
    PutTag(data, "data");
    PutU32(data, std::uint32_t(pcm.size()));
    data.insert(data.end(), pcm.begin(), pcm.end());
    if (pcm.size() & 1) data.push_back(0);

    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    PutU32(b, 0);
    PutTag(b, "WAVE");
    if (layout.oddChunkFirst) {
        PutTag(b, "LIST");
        PutU32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    if (layout.dataFirst) {
        b.insert(b.end(), data.begin(), data.end());
        b.insert(b.end(), fmt.begin(), fmt.end());
    } else {
        b.insert(b.end(), fmt.begin(), fmt.end());
        b.insert(b.end(), data.begin(), data.end());
    }
    SetU32(b, 4, std::uint32_t(b.size() - 8));
    return b;
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace es::test
