/*
 * Builds immutable sound clips from a WAV file, from PCM in memory or as generated silence, and
 * derives their length from the sample bytes. LoadFile and FromPcm log a warning and return null
 * for input they refuse, while Silent always gives a clip. All three end in the private
 * constructor, which checks nothing itself but gives each clip its own serial.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace es {
namespace {
// Counts from 1, leaving 0 as the value of a serial not yet assigned. Being atomic, it gives
// different numbers to clips created on different threads.
std::atomic<std::uint64_t> g_nextSerial{1};
// Sound effects are short; anything larger is a mistake in the content, not something to load.
constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;
} // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, int bits,
                     std::vector<std::uint8_t> samples)
    : _name(std::move(name)), _channels(channels), _frequency(frequency), _bits(bits),
      _samples(std::move(samples)), _serial(g_nextSerial++) {}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (ec) {
        Log::Warning("audio: cannot read '" + path + "': " + ec.message());
        return nullptr;
    }
    // Checked before the buffer below is allocated, so an oversized file costs no memory.
    if (fileSize > MAX_FILE_BYTES) {
        Log::Warning("audio: '" + path + "' is " + std::to_string(fileSize) +
                     " bytes, larger than a sound effect may be");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(fileSize));
    // A read that ends short, for instance because the file shrank after its size was taken, also
    // fails here.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        Log::Warning("audio: cannot read '" + path + "'");
        return nullptr;
    }
    std::string error;
    std::optional<WavFile> wav = WavFile::Parse(bytes, &error);
    if (!wav) {
        Log::Warning("audio: '" + path + "' is not a usable WAV file: " + error);
        return nullptr;
    }
    std::string name = std::filesystem::path(path).stem().string();
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), wav->channels, wav->frequency,
                                                    wav->bitsPerSample, std::move(wav->samples)));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, int channels, int frequency,
                                              int bitsPerSample, std::vector<std::uint8_t> samples) {
    const int frameBytes = channels * bitsPerSample / 8;
    // The order matters: channels and bits are checked before the modulo, so `frameBytes` is 1, 2
    // or 4 there and never 0. Partial frames are refused: 16-bit stereo has 4-byte frames, so 10
    // bytes leave 2 over and fail.
    if ((channels != 1 && channels != 2) || (bitsPerSample != 8 && bitsPerSample != 16) || frequency <= 0 ||
        samples.empty() || samples.size() % size_t(frameBytes) != 0) {
        Log::Warning("audio: clip '" + name + "' has an unplayable format (" + std::to_string(channels) +
                     " channels, " + std::to_string(bitsPerSample) + " bits, " + std::to_string(frequency) +
                     " Hz, " + std::to_string(samples.size()) + " bytes)");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, frequency, bitsPerSample, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::Silent(const std::string& name, float seconds) {
    constexpr int RATE = 44100;
    constexpr float MAX_SECONDS = 600.0f;
    // Rounds to the nearest frame: 0.5 seconds gives 22050 frames, or 44100 bytes. Tiny positive
    // lengths are raised to one frame, zero, negative and NaN go straight to one, and the cap
    // bounds the allocation.
    const int frames = seconds > 0.0f ? std::max(1, int(std::min(seconds, MAX_SECONDS) * RATE + 0.5f)) : 1;
    return std::shared_ptr<AudioClip>(
        new AudioClip(name, 1, RATE, 16, std::vector<std::uint8_t>(size_t(frames) * 2, 0)));
}

// One frame holds a sample for every channel, so 88200 bytes of 16-bit mono are 44100 frames,
// which at 44100 Hz makes Length 1 second.
int AudioClip::FrameCount() const {
    return int(_samples.size() / size_t(_channels * _bits / 8));
}

float AudioClip::Length() const {
    return float(FrameCount()) / float(_frequency);
}

} // namespace es
