// A sound held in memory: PCM decoded from a WAV file, shared by every voice that plays it.
// The device-side copy (an OpenAL buffer) is made and owned by the AudioEngine on first play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace es {

class AudioClip {
public:
    // Loads a WAV file (see WavFile.h for what is accepted). On failure logs a warning naming the
    // file and the reason, and returns nullptr.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    // A clip from PCM already in memory (8-bit unsigned or 16-bit signed, interleaved).
    // `name` is what the record shows. Returns nullptr (and logs) when the format is not one we play.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, int channels, int frequency,
                                              int bitsPerSample, std::vector<std::uint8_t> samples);
    // A silent mono clip of `seconds` (at least one sample), the stand-in for a missing sound so
    // that the game, and the record, go on as if it played.
    static std::shared_ptr<AudioClip> Silent(const std::string& name, float seconds = 0.0f);

    const std::string& Name() const { return _name; } // the file stem, e.g. "Jump"
    float Length() const;                             // seconds
    int Channels() const { return _channels; }        // 1 or 2
    int Frequency() const { return _frequency; }      // sample frames per second
    int BitsPerSample() const { return _bits; }       // 8 or 16
    int FrameCount() const;
    const std::vector<std::uint8_t>& Samples() const { return _samples; }
    // Never reused within a run; the engine keys its device buffers by it.
    std::uint64_t Serial() const { return _serial; }

private:
    AudioClip(std::string name, int channels, int frequency, int bits, std::vector<std::uint8_t> samples);

    std::string _name;
    int _channels = 1;
    int _frequency = 44100;
    int _bits = 16;
    std::vector<std::uint8_t> _samples;
    std::uint64_t _serial = 0;
};

} // namespace es
