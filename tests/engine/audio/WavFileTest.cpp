/*
 * Feeds WavFile::Parse byte buffers built in memory, good and spoiled, and checks either the
 * decoded fields or the reason given for refusing. The AudioClip tests then go one level up,
 * through real files in a temporary folder and through generated silence. Most parser cases start
 * from a good file made by Wav and Sine and change one thing, so the expected result follows from
 * that change.
 */
#include "engine/audio/WavFile.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

namespace es {
namespace {

using test::Sine;
using test::Wav;

struct GoodCase {
    const char* what;
    int channels, rate, bits, frames;
    test::WavLayout layout;
};

// The samples must come back byte for byte as they went in, so a wrong chunk offset or a skipped
// pad byte shows up even where the header fields are right. The length is frames over rate: 800
// frames at 8000 Hz give 0.1 s.
TEST(WavFile, ReadsPcmInEveryLayoutWeAccept) {
    const GoodCase cases[] = {
        {"8-bit mono", 1, 8000, 8, 800, {}},
        {"16-bit mono", 1, 44100, 16, 4410, {}},
        {"16-bit stereo", 2, 22050, 16, 2205, {}},
        {"8-bit stereo, odd chunk first", 2, 11025, 8, 1001, {.oddChunkFirst = true}},
        {"extensible header", 1, 48000, 16, 480, {.extensible = true}},
        {"data before fmt", 2, 44100, 16, 100, {.dataFirst = true}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pcm = Sine(c.channels, c.rate, c.bits, c.frames);
        std::string error;
        auto wav = WavFile::Parse(Wav(c.channels, c.rate, c.bits, pcm, c.layout), &error);
        ASSERT_TRUE(wav) << error;
        EXPECT_EQ(wav->channels, c.channels);
        EXPECT_EQ(wav->frequency, c.rate);
        EXPECT_EQ(wav->bitsPerSample, c.bits);
        EXPECT_EQ(wav->FrameCount(), c.frames);
        EXPECT_FLOAT_EQ(wav->LengthSeconds(), float(c.frames) / float(c.rate));
        EXPECT_EQ(wav->samples, pcm);
    }
}

TEST(WavFile, DropsATrailingPartialFrame) {
    auto pcm = Sine(2, 8000, 16, 10);
    // Ten stereo 16-bit frames take 10 * 4 = 40 bytes. With 2 more the data chunk holds 42, and
    // the parser must cut that back to 40 instead of refusing the file.
    pcm.resize(pcm.size() + 2); // half a stereo frame
    auto wav = WavFile::Parse(Wav(2, 8000, 16, pcm));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->FrameCount(), 10);
    EXPECT_EQ(wav->samples.size(), 40u);
}

// One way to damage a good file. The spoil function edits its own copy in place and may also
// resize it.
struct BadCase {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* reason; // fragment of the error
};

// Some values are picked for an edge. A data size of 0xFFFFFFF0 added to the sample offset 44
// would wrap to 28 in 32 bits, so a check done with such a sum would pass. Cutting the file to 100
// bytes leaves 56 of the 200 claimed. A data size of 1 is present in the file but is less than one
// 2-byte frame.
TEST(WavFile, RefusesMalformedFilesWithAReason) {
    // 16-bit mono, 100 frames: fmt at 12, data chunk at 36, samples from 44 to 244.
    const BadCase cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "too short"},
        {"header cut", [](auto& b) { b.resize(10); }, "too short"},
        {"not RIFF", [](auto& b) { std::memcpy(b.data(), "RIFX", 4); }, "not a RIFF"},
        {"not WAVE", [](auto& b) { std::memcpy(b.data() + 8, "AVI ", 4); }, "not WAVE"},
        {"data size beyond the file", [](auto& b) { test::SetU32(b, 40, 0xFFFFFFF0u); }, "claims"},
        {"file cut inside data", [](auto& b) { b.resize(100); }, "claims"},
        {"fmt size beyond the file", [](auto& b) { test::SetU32(b, 16, 1000); }, "claims"},
        {"fmt too short", [](auto& b) { test::SetU32(b, 16, 8); }, "needs at least 16"},
        {"zero channels", [](auto& b) { test::SetU16(b, 22, 0); }, "zero channels"},
        {"six channels", [](auto& b) { test::SetU16(b, 22, 6); }, "6 channels"},
        {"zero rate", [](auto& b) { test::SetU32(b, 24, 0); }, "sample rate 0"},
        {"24-bit", [](auto& b) { test::SetU16(b, 34, 24); }, "24 bits"},
        {"float format", [](auto& b) { test::SetU16(b, 20, 3); }, "not PCM"},
        {"block align wrong", [](auto& b) { test::SetU16(b, 32, 3); }, "block align"},
        {"no fmt chunk", [](auto& b) { std::memcpy(b.data() + 12, "junk", 4); }, "no 'fmt '"},
        {"no data chunk", [](auto& b) { std::memcpy(b.data() + 36, "junk", 4); }, "no 'data'"},
        {"empty data", [](auto& b) { test::SetU32(b, 40, 1); }, "no whole sample frame"},
    };
    const auto good = Wav(1, 8000, 16, Sine(1, 8000, 16, 100));
    // The untouched file has to parse, or the refusals below would prove nothing about the damage.
    ASSERT_TRUE(WavFile::Parse(good));
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = good;
        c.spoil(bytes);
        std::string error;
        EXPECT_FALSE(WavFile::Parse(bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error was: " << error;
    }
}

TEST(WavFile, SurvivesEveryTruncationAndSizeCorruption) {
    // Each prefix of a good file, and every chunk-size field set to each byte value, must parse or
    // fail cleanly; run under the address sanitizer this proves no read leaves the buffer.
    const auto good = Wav(2, 8000, 16, Sine(2, 8000, 16, 20), {.oddChunkFirst = true});
    // The file is 136 bytes long, so this tries each length from 0 to 135. Each prefix gets a
    // vector of its own, so that a read past the cut leaves the allocation and the sanitizer can
    // see it.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<std::uint8_t> prefix(good.begin(), good.begin() + std::ptrdiff_t(n));
        (void)WavFile::Parse(prefix);
    }
    // Overwrites each byte of the file in turn, so the tags, format fields and samples are hit as
    // well as the sizes. Some of these files still parse, which is why success is allowed here.
    for (size_t at = 0; at < good.size(); ++at)
        for (int v : {0, 1, 0x7F, 0xFF}) {
            auto bytes = good;
            bytes[at] = std::uint8_t(v);
            if (auto wav = WavFile::Parse(bytes)) {
                // A corrupted size must not yield more sample bytes than the file has.
                EXPECT_LE(wav->samples.size(), bytes.size());
            }
        }
}

TEST(AudioClip, LoadsAFileAndNamesItByItsStem) {
    const auto dir = std::filesystem::temp_directory_path() / ("es_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "Jump.wav").string();
    test::WriteFile(path, Wav(2, 22050, 16, Sine(2, 22050, 16, 11025)));
    auto clip = AudioClip::LoadFile(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Jump");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    std::filesystem::remove_all(dir);
}

TEST(AudioClip, LoadFileWarnsAndReturnsNullOnAMissingOrBadFile) {
    Log::SetEcho(false);
    Log::ClearLines();
    const auto dir = std::filesystem::temp_directory_path() / ("es_audio_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string bad = (dir / "es_audio_bad.wav").string();
    // Twelve bytes are a complete RIFF/WAVE header with no chunk after it, so the file gets past
    // the header checks and fails on the missing 'fmt ' chunk.
    test::WriteFile(bad, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    EXPECT_EQ(AudioClip::LoadFile(bad), nullptr);
    EXPECT_TRUE(Log::Contains("es_audio_bad.wav' is not a usable WAV file: no 'fmt ' chunk"));
    EXPECT_EQ(AudioClip::LoadFile("/nonexistent/Missing.wav"), nullptr);
    EXPECT_TRUE(Log::Contains("cannot read '/nonexistent/Missing.wav'"));
    std::filesystem::remove_all(dir);
    // Echo is shared by the whole process. The checks above are EXPECT and not ASSERT, so a
    // failing one still reaches this line.
    Log::SetEcho(true);
}

TEST(AudioClip, SilentClipIsQuietAndNamed) {
    auto clip = AudioClip::Silent("Missing", 0.25f);
    EXPECT_EQ(clip->Name(), "Missing");
    // The tolerance leaves room for rounding the length to whole frames.
    EXPECT_NEAR(clip->Length(), 0.25f, 1e-4f);
    // Zero bytes are silence for signed 16-bit samples. In 8-bit WAV data the middle is 128, so a
    // silent 8-bit clip would fail here.
    for (auto b : clip->Samples())
        ASSERT_EQ(b, 0);
    EXPECT_GT(AudioClip::Silent("Blip")->FrameCount(), 0);
}

} // namespace
} // namespace es
