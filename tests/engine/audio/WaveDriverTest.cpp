// Plays through OpenAL Soft's "wave" driver, which mixes in real time into a WAV file, and measures
// what was mixed. OpenAL reads its driver choice and config once per process, before the first
// device opens, so these tests live in their own executable and set both up front.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/WavFile.h"

#include "tests/engine/audio/WavBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace es {
namespace {

namespace fs = std::filesystem;

const fs::path& OutputFile() {
    static const fs::path path = [] {
        const fs::path dir = fs::temp_directory_path();
        const std::string pid = std::to_string(getpid());
        const fs::path out = dir / ("es_audio_wave_" + pid + ".wav");
        const fs::path conf = dir / ("es_audio_wave_" + pid + ".conf");
        std::ofstream(conf) << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                               "[wave]\nfile = "
                            << out.string() << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        return out;
    }();
    return path;
}

struct Mixed {
    float soundingSeconds = 0; // from the first to the last sample above the noise floor
    float peak = 0;            // 0..1 of full scale
};

// Opens a device, plays `clip` once, waits for it to end and returns what the driver wrote.
Mixed PlayThroughWaveDriver(const std::shared_ptr<const AudioClip>& clip, float gain, float pitch) {
    const fs::path& out = OutputFile();
    {
        AudioEngine audio({.headless = false, .voices = 4});
        EXPECT_TRUE(audio.HasDevice()) << "OpenAL's wave driver did not open";
        if (!audio.HasDevice()) return {};
        VoiceId v = audio.Play(clip, gain, pitch);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (audio.IsPlaying(v) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            audio.Update(0.01f);
        }
        EXPECT_FALSE(audio.IsPlaying(v)) << "the sound never ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // let the mixer write its last periods
    } // closing the device completes the file's header
    std::ifstream in(out, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto wav = WavFile::Parse(bytes, &error);
    EXPECT_TRUE(wav) << "the wave driver's file did not parse: " << error;
    if (!wav) return {};
    EXPECT_EQ(wav->bitsPerSample, 16);
    const int channels = wav->channels;
    const int frames = wav->FrameCount();
    const auto* s = reinterpret_cast<const std::int16_t*>(wav->samples.data());
    constexpr int FLOOR = 330; // about 1% of full scale
    int first = -1, last = -1, peak = 0;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const int a = std::abs(int(s[f * channels + c]));
            peak = std::max(peak, a);
            if (a > FLOOR) {
                if (first < 0) first = f;
                last = f;
            }
        }
    fs::remove(out);
    if (first < 0) return {};
    return {float(last - first + 1) / float(wav->frequency), float(peak) / 32767.0f};
}

std::shared_ptr<const AudioClip> OneSecondTone() {
    return AudioClip::FromPcm("Tone", 1, 44100, 16, test::Sine(1, 44100, 16, 44100, 440, 0.5f));
}

TEST(WaveDriver, DoublePitchMixesHalfAsLong) {
    auto clip = OneSecondTone();
    const Mixed normal = PlayThroughWaveDriver(clip, 1, 1);
    const Mixed fast = PlayThroughWaveDriver(clip, 1, 2);
    RecordProperty("pitch1_seconds", std::to_string(normal.soundingSeconds));
    RecordProperty("pitch2_seconds", std::to_string(fast.soundingSeconds));
    std::printf("sounding: pitch 1 %.4f s, pitch 2 %.4f s\n", normal.soundingSeconds, fast.soundingSeconds);
    EXPECT_NEAR(normal.soundingSeconds, 1.0f, 0.02f);
    EXPECT_NEAR(fast.soundingSeconds, 0.5f, 0.02f);
    EXPECT_NEAR(fast.soundingSeconds / normal.soundingSeconds, 0.5f, 0.02f);
}

TEST(WaveDriver, GainScalesTheMix) {
    auto clip = OneSecondTone();
    const Mixed full = PlayThroughWaveDriver(clip, 1.0f, 1);
    const Mixed half = PlayThroughWaveDriver(clip, 0.5f, 1);
    std::printf("peak: gain 1 %.4f, gain 0.5 %.4f\n", full.peak, half.peak);
    ASSERT_GT(full.peak, 0.1f);
    EXPECT_NEAR(half.peak / full.peak, 0.5f, 0.03f);
}

} // namespace
} // namespace es
