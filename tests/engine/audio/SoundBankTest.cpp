/*
 * Checks how a SoundBank turns effect names into clips from one folder, and what it hands out when
 * a name has no usable file. The fixture writes a good WAV and a four-byte stub into that folder
 * and a second good WAV beside it, and each test opens its own bank on the folder. The tests also
 * count log lines, so the fixture clears the log first.
 */
#include "engine/audio/SoundBank.h"

#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace es {
namespace {

namespace fs = std::filesystem;

class SoundBankTest : public ::testing::Test {
protected:
    // One folder per test process: ctest runs the tests of this file in parallel.
    SoundBankTest()
        : _dir(fs::temp_directory_path() /
               ("es_audio_bank_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(_dir / "Effects");
        // 4000 frames at 8000 Hz last 0.5 s, the length the first test expects.
        test::WriteFile((_dir / "Effects/Jump.wav").string(),
                        test::Wav(1, 8000, 8, test::Sine(1, 8000, 8, 4000)));
        test::WriteFile((_dir / "Effects/Broken.wav").string(), {'R', 'I', 'F', 'F'});
        // A valid WAV one level up: if "../Secret" were followed it would load 800 sample bytes,
        // so the size check below can tell the difference.
        test::WriteFile((_dir / "Secret.wav").string(), test::Wav(1, 8000, 8, test::Sine(1, 8000, 8, 800)));
        Log::SetEcho(false);
        Log::ClearLines();
    }
    ~SoundBankTest() override {
        Log::SetEcho(true);
        fs::remove_all(_dir);
    }
    fs::path _dir;
};

TEST_F(SoundBankTest, FindsEffectsByNameAndKeepsThem) {
    SoundBank bank((_dir / "Effects").string());
    auto jump = bank.Get("Jump");
    EXPECT_TRUE(bank.Has("Jump"));
    EXPECT_EQ(jump->Name(), "Jump");
    EXPECT_FLOAT_EQ(jump->Length(), 0.5f);
    EXPECT_EQ(bank.Get("Jump"), jump);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SoundBankTest, MissingOrBrokenSoundsPlaySilentlyAndAreLoggedOnce) {
    SoundBank bank((_dir / "Effects").string());
    for (const char* name : {"Missing", "Broken"}) {
        SCOPED_TRACE(name);
        auto clip = bank.Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_FALSE(bank.Has(name));
        bank.Get(name);
        // Has and two Get calls have asked for this name by now, yet they may leave only one line.
        EXPECT_EQ(Log::Count(std::string("sound '") + name + "' has no usable file"), 1);
    }
}

TEST_F(SoundBankTest, NamesCannotReachOutsideTheFolder) {
    SoundBank bank((_dir / "Effects").string());
    for (const char* name : {"../Secret", "..", "Sub/Jump", "C:Jump", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(bank.Has(name));
        EXPECT_EQ(bank.Get(name)->Samples().size(), 2u); // the one-sample silent stand-in
    }
    EXPECT_EQ(Log::Count("is not a plain name"), 5);
}

} // namespace
} // namespace es
