/*
 * Checks the audio engine's pool of voices, its record of play requests and the timing of its
 * sounds. The parameterised tests run the same steps on the silent device and on OpenAL's null
 * driver, with a clip too long to end by itself. The SilentDevice tests pass exact frame times to
 * Update and check when sounds finish. Only one engine may exist at a time, so a test keeps its
 * own as a local, which closes before the next test opens another.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace es {
namespace {

// The sample count is seconds times rate, cut to a whole number: 0.2 s at 8000 Hz gives 1600
// samples.
std::shared_ptr<const AudioClip> Tone(const std::string& name, float seconds) {
    const int rate = 8000;
    return AudioClip::FromPcm(name, 1, rate, 16, test::Sine(1, rate, 16, int(seconds * float(rate))));
}

// Runs each behaviour on the silent device and on a real OpenAL device (its null driver, which mixes
// in real time into nothing), so the pool and the record are the same with or without sound.
enum class Mode { Silent, NullDevice };
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Mode.
void PrintTo(Mode m, std::ostream* os) {
    *os << (m == Mode::Silent ? "silent device" : "OpenAL null driver");
}

class AudioEngineTest : public ::testing::TestWithParam<Mode> {
protected:
    AudioEngineTest() {
        // Has to happen before a test body builds its engine, because OpenAL Soft reads the
        // variable when it starts up. It stays set for the rest of the process.
        if (GetParam() == Mode::NullDevice) setenv("ALSOFT_DRIVERS", "null", 1);
        Log::SetEcho(false);
    }
    ~AudioEngineTest() override { Log::SetEcho(true); }
    AudioSettings Settings(int voices) const {
        return {.headless = GetParam() == Mode::Silent, .voices = voices};
    }

    std::shared_ptr<const AudioClip> _long = Tone("Long", 30.0f); // outlasts every test on the null device
};

TEST_P(AudioEngineTest, OpensTheDeviceAskedFor) {
    AudioEngine audio(Settings(8));
    EXPECT_EQ(audio.HasDevice(), GetParam() == Mode::NullDevice);
    EXPECT_EQ(audio.VoiceCount(), 8);
    EXPECT_EQ(AudioEngine::Current(), &audio);
}

// The two updates before the first request put it at frame 2 and time 0.5 + 0.25 = 0.75. Both
// steps are exact in binary, so the sum has no rounding.
TEST_P(AudioEngineTest, RecordShowsEachRequestAsMade) {
    AudioEngine audio(Settings(8));
    audio.Update(0.5f);
    audio.Update(0.25f);
    VoiceId v = audio.Play(Tone("Jump", 0.2f), 0.5f, 1.2f);
    audio.Play(_long, 1.0f, 1.0f, true);
    EXPECT_TRUE(audio.IsPlaying(v));

    const auto& rec = audio.Record();
    // An assertion that stops the test, since the lines below index into the record.
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].clip, "Jump");
    EXPECT_FLOAT_EQ(rec[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(rec[0].pitch, 1.2f);
    EXPECT_FALSE(rec[0].loop);
    EXPECT_EQ(rec[0].frame, 2u);
    EXPECT_DOUBLE_EQ(rec[0].time, 0.75);
    EXPECT_TRUE(rec[0].started);
    EXPECT_EQ(rec[1].clip, "Long");
    EXPECT_TRUE(rec[1].loop);

    audio.ClearRecord();
    EXPECT_TRUE(audio.Record().empty());
}

TEST_P(AudioEngineTest, FullPoolCutsOffTheOldestSound) {
    AudioEngine audio(Settings(3));
    VoiceId a = audio.Play(_long);
    VoiceId b = audio.Play(_long);
    VoiceId c = audio.Play(_long);
    VoiceId d = audio.Play(_long);
    EXPECT_TRUE(d);
    // The slot is reused but the id is not: a and d name the same voice and still compare as
    // different sounds.
    EXPECT_EQ(d.slot, a.slot);
    EXPECT_FALSE(audio.IsPlaying(a)); // its id went stale with the reuse
    EXPECT_TRUE(audio.IsPlaying(b) && audio.IsPlaying(c) && audio.IsPlaying(d));
    EXPECT_EQ(audio.ActiveVoiceCount(), 3);

    audio.Stop(a); // a stale id must not stop the sound now on its voice
    EXPECT_TRUE(audio.IsPlaying(d));
    // With a gone, b is the oldest. Taking its slot shows that age decides, not the slot number,
    // which would have picked the first voice again.
    VoiceId e = audio.Play(_long);
    EXPECT_EQ(e.slot, b.slot);
}

TEST_P(AudioEngineTest, LoopingVoicesAreNeverTaken) {
    AudioEngine audio(Settings(3));
    VoiceId loop1 = audio.Play(_long, 1, 1, true);
    VoiceId shot = audio.Play(_long);
    VoiceId loop2 = audio.Play(_long, 1, 1, true);
    VoiceId next = audio.Play(_long); // the one-shot is the only candidate, though loop1 is older
    EXPECT_EQ(next.slot, shot.slot);
    EXPECT_TRUE(audio.IsPlaying(loop1) && audio.IsPlaying(loop2));

    audio.Stop(next);
    // Fills the voice just freed with a third loop, so no voice is left to take. The next request
    // gets an empty id, but it is still recorded, with started false.
    audio.Play(_long, 1, 1, true);
    Log::ClearLines();
    VoiceId none = audio.Play(Tone("Coin", 0.1f));
    EXPECT_FALSE(none);
    EXPECT_FALSE(audio.Record().back().started);
    EXPECT_EQ(audio.Record().back().clip, "Coin");
    EXPECT_TRUE(Log::Contains("'Coin' not played: all 3 voices are looping"));
    EXPECT_TRUE(audio.IsPlaying(loop1) && audio.IsPlaying(loop2));
}

// A voice's own pause and the global one are kept apart. held was paused by itself before
// PauseAll, so ResumeAll wakes only music, and held waits for its own Resume.
TEST_P(AudioEngineTest, PauseAllLeavesTheGamesOwnPausesAlone) {
    AudioEngine audio(Settings(4));
    VoiceId music = audio.Play(_long, 1, 1, true);
    VoiceId held = audio.Play(_long);
    audio.Pause(held);
    EXPECT_TRUE(audio.IsPaused(held));
    EXPECT_FALSE(audio.IsPlaying(held));

    audio.PauseAll();
    EXPECT_FALSE(audio.IsPlaying(music));
    audio.ResumeAll();
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPaused(held));
    audio.Resume(held);
    EXPECT_TRUE(audio.IsPlaying(held));
    audio.Update(1.0f / 60); // a paused-then-resumed voice is not mistaken for a finished one
    EXPECT_TRUE(audio.IsPlaying(held));
    audio.StopAll();
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
}

TEST_P(AudioEngineTest, MisuseIsReportedToTheCaller) {
    AudioEngine audio(Settings(2));
    EXPECT_THROW(audio.Play(nullptr), CheckError);
    EXPECT_THROW(audio.Play(_long, 1, 0), CheckError);
    EXPECT_THROW(audio.Play(_long, -1, 1), CheckError);
    EXPECT_THROW(audio.SetMasterGain(std::nanf("")), CheckError);
    EXPECT_THROW(AudioEngine second(Settings(2)), CheckError);
    // Refused calls leave no trace in the record, unlike a valid request that merely found no free
    // voice.
    EXPECT_TRUE(audio.Record().empty());
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioEngineTest, ::testing::Values(Mode::Silent, Mode::NullDevice),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the PrintTo texts with their spaces would not do.
                             return info.param == Mode::Silent ? "Silent" : "NullDevice";
                         });

// On the silent device sounds run on the frame clock, so their timing is exact.
TEST(SilentDevice, SoundsLastTheirLengthOverPitch) {
    AudioEngine audio({.headless = true, .voices = 4});
    auto clip = Tone("Second", 1.0f);
    VoiceId normal = audio.Play(clip, 1, 1);
    VoiceId fast = audio.Play(clip, 1, 2);
    VoiceId loop = audio.Play(clip, 1, 1, true);
    // At pitch 2 the one-second clip lasts 0.5 s. Twenty-nine frames reach about 0.483 s, and the
    // thirtieth carries a small extra so that rounding cannot leave it just short of the end.
    for (int i = 0; i < 29; ++i)
        audio.Update(1.0f / 60);
    EXPECT_TRUE(audio.IsPlaying(fast));
    audio.Update(1.0f / 60 + 1e-4f);
    EXPECT_FALSE(audio.IsPlaying(fast));
    EXPECT_TRUE(audio.IsPlaying(normal));
    audio.Pause(normal);
    for (int i = 0; i < 60; ++i)
        audio.Update(1.0f / 60); // paused time does not count
    audio.Resume(normal);
    // normal had played about 0.5 s when it was paused. These frames bring it to about 0.983 s,
    // and the last one takes it past 1 s.
    for (int i = 0; i < 29; ++i)
        audio.Update(1.0f / 60);
    EXPECT_TRUE(audio.IsPlaying(normal));
    audio.Update(1.0f / 60 + 1e-4f);
    EXPECT_FALSE(audio.IsPlaying(normal));
    EXPECT_TRUE(audio.IsPlaying(loop));
    EXPECT_EQ(audio.ActiveVoiceCount(), 1); // finished voices are free again
}

// A full record drops its older half in one go before it takes the next request. With a limit of
// 8, the ninth request removes frames 0 to 3 and leaves 4 to 8, five entries or 8 / 2 + 1.
TEST(SilentDevice, RecordKeepsTheNewestRequests) {
    AudioEngine audio({.headless = true, .voices = 1});
    auto clip = Tone("Tick", 0.01f);
    for (size_t i = 0; i <= AudioEngine::MAX_RECORD; ++i) {
        audio.Play(clip, 1, 1.0f + float(i % 7) * 0.01f);
        // Called after Play, so request i carries frame number i. A frame also outlasts the 0.01 s
        // clip, which frees the only voice for the next request.
        audio.Update(1.0f / 60);
    }
    const auto& rec = audio.Record();
    EXPECT_EQ(rec.size(), AudioEngine::MAX_RECORD / 2 + 1);
    EXPECT_EQ(rec.front().frame, AudioEngine::MAX_RECORD / 2);
    EXPECT_EQ(rec.back().frame, AudioEngine::MAX_RECORD);
}

TEST(SilentDevice, CurrentIsClearedOnClose) {
    { AudioEngine audio({.headless = true}); }
    // The engine's destructor has to reset the pointer, or Current would return an object that no
    // longer exists.
    EXPECT_EQ(AudioEngine::Current(), nullptr);
}

} // namespace
} // namespace es
