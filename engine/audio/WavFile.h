// Reader for RIFF/WAVE files: uncompressed PCM, 8 or 16 bits per sample, mono or stereo, any rate
// (also the WAVE_FORMAT_EXTENSIBLE header that sox and other tools write for PCM). Every read is
// bounds-checked against the buffer; a malformed file is refused with the reason.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace es {

struct WavFile {
    int channels = 0;      // 1 or 2
    int frequency = 0;     // sample frames per second
    int bitsPerSample = 0; // 8 (unsigned) or 16 (signed little-endian)
    // Interleaved PCM exactly as stored in the data chunk (a trailing partial frame is dropped).
    std::vector<std::uint8_t> samples;

    int FrameCount() const;
    float LengthSeconds() const;

    // Parses a whole file held in memory. On failure returns nullopt and, when `error` is given,
    // writes a sentence saying what is wrong with the file.
    static std::optional<WavFile> Parse(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
};

} // namespace es
