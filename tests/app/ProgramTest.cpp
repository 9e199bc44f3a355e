// The program run from the command line: options out of range, the resources folder and its
// settings, the data folder, --fresh, --screenshot and a broken level template.
#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// What one run left behind: `code` is the exit status from 0 to 255, 128 plus the signal number
// for a run ended by a signal, or -1 if no shell could be started.
struct Outcome {
    int code;
    std::string output; // stdout and stderr
};

// The program with `args`, in an environment changed by `env` (arguments to env(1)).
Outcome Program(const std::string& args, const std::string& env = "") {
    // `env` goes first because env(1) takes its options, such as -u NAME, before any NAME=value.
    // The two settings after it win over the same names in `env`. `args` is pasted in unquoted and
    // split by the shell, so a path with spaces has to come already quoted.
    std::string cmd = "env " + env + " ALSOFT_DRIVERS=null MESA_GLES_VERSION_OVERRIDE=3.0 '" + ES_PROGRAM +
                      "' " + args + " 2>&1";
    Outcome r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    // The pipe is drained to its end before pclose(): a program with more to say than the pipe
    // holds would otherwise block on its write, or be ended by it.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    int status = pclose(p);
    // The same number results whether the shell was replaced by the program or stayed on and
    // reported its death: signal 11 gives 139 both ways.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the unique name over the X's in place, so it needs a buffer of its own
        // to change, and `dir` is only set from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "es-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    // remove_all() deletes a symbolic link itself and does not follow it, so a test may link to
    // the shipped resources from inside `dir`.
    void TearDown() override { fs::remove_all(dir); }
    // Only names the folder. A test that needs something in it before the run has to create it.
    std::string Data() const { return (dir / "data").string(); }
    // A copy of the shipped content and its settings, to break.
    fs::path CopyResources() {
        fs::path src = fs::path(ES_RESOURCES_DIR);
        fs::create_directories(dir / "Src");
        fs::copy(src, dir / "Src" / "Resources", fs::copy_options::recursive);
        // The settings go beside Resources, not into it, as that is where the program looks for
        // them.
        fs::copy_file(src.parent_path() / "ProjectSettings.json", dir / "Src" / "ProjectSettings.json");
        return dir / "Src" / "Resources";
    }
    fs::path dir;
};

// Each bound is tried from outside: 9223372036854775808 is 2^63, one more than a signed 64-bit
// number holds, and 1e3 is refused for its form although its value would fit.
TEST_F(ProgramTest, OptionsOutOfRangeAreRefusedWithReadableBounds) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--frames 9223372036854775808", "--frames: must be a whole number from 0 to 9223372036854775807"},
        {"--frames -1", "from 0 to 9223372036854775807"},
        {"--seed -1", "--seed: must be a whole number from 0 to 18446744073709551615"},
        {"--autoplay --levels 0", "--levels: must be a whole number from 1 to 2147483647"},
        {"--frames 1e3", "whole number"},
    };
    for (auto& c : cases) {
        Outcome r = Program(std::string("--headless --data-dir ") + Data() + " " + c.args);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("1797693"), std::string::npos) << r.output;
    }
    // The upper bound belongs to the range: 2^64 - 1 is accepted as a seed.
    EXPECT_EQ(Program("--headless --frames 2 --seed 18446744073709551615 --data-dir " + Data()).code, 0);
}

TEST_F(ProgramTest, FeatureOverridesASwitchForOneRunAndRefusesWhatIsNoSwitch) {
    // The help text shows each switch with its default in brackets. AbEnd2 is off there, so
    // turning it on below is a real change.
    Outcome help = Program("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--feature NAME=on|off"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("AbEnd2 (off)"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("AbNewBonuses (on)"), std::string::npos) << help.output;

    // The option may be repeated, and every switch it sets is reported in the output.
    Outcome on = Program("--headless --frames 2 --data-dir " + Data() +
                         " --feature AbEnd2=on --feature AbUpgradedPowers=off");
    EXPECT_EQ(on.code, 0) << on.output;
    EXPECT_NE(on.output.find("feature switch AbEnd2 on for this run"), std::string::npos) << on.output;
    EXPECT_NE(on.output.find("feature switch AbUpgradedPowers off for this run"), std::string::npos)
        << on.output;

    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--feature AbEnd3=on",
         "--feature: no feature switch is called 'AbEnd3'; the switches are AbNewBonuses"},
        {"--feature abend2=on", "no feature switch is called 'abend2'"},
        {"--feature AbEnd2=yes", "--feature: 'AbEnd2=yes' must be NAME=on or NAME=off"},
        {"--feature AbEnd2", "'AbEnd2' must be NAME=on or NAME=off"},
        {"--feature AbEnd2=on --feature =off", "no feature switch is called ''"},
    };
    // Exit code 2 and no "for this run" line: a refusal comes before any switch is announced. The
    // last case shows it best, since its first option is valid and only the second is bad, yet
    // neither may take effect.
    for (auto& c : cases) {
        Outcome r = Program(std::string("--headless --frames 2 --data-dir ") + Data() + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("for this run"), std::string::npos) << "nothing ran: " << r.output;
    }
}

TEST_F(ProgramTest, TheResourcesFolderMayEndInASlashAndNeedsItsSettings) {
    // A path that ends in a slash has an empty last part, so its parent_path() is the folder
    // itself. Taken that way, the settings would be looked for inside Resources instead of beside
    // it.
    Outcome slash =
        Program("--headless --frames 2 --data-dir " + Data() + " --resources '" ES_RESOURCES_DIR "/'");
    EXPECT_EQ(slash.code, 0) << slash.output;
    // The content without the settings beside it.
    fs::create_directories(dir / "bare");
    // The link leads to complete content whose real folder does have settings beside it. The run
    // must still fail, because the program looks beside the path it was given and not beside the
    // link's target.
    fs::create_directory_symlink(ES_RESOURCES_DIR, dir / "bare" / "Resources");
    Outcome bare = Program("--headless --frames 2 --data-dir " + Data() + " --resources " +
                           (dir / "bare" / "Resources").string());
    EXPECT_EQ(bare.code, 2);
    EXPECT_NE(bare.output.find("no project settings at " + (dir / "bare" / "ProjectSettings.json").string()),
              std::string::npos)
        << bare.output;
}

TEST_F(ProgramTest, ADataFolderThatCannotBeMadeFallsBackToMemory) {
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has. The temporary stream is closed at the end of this statement, before the
    // program starts.
    std::ofstream(dir / "file") << "not a folder";
    Outcome r = Program("--headless --frames 2 --data-dir " + (dir / "file" / "data").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("warning: cannot create the data directory"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("nothing is saved this session"), std::string::npos) << r.output;
}

// Asking for SDL's offscreen driver is enough for pictures without a display: --stats then gives
// render figures without a screenshot. Without it and without a display the run is refused.
TEST_F(ProgramTest, TheOffscreenDriverRendersWithoutADisplayOrAScreenshot) {
    // No --headless here, unlike the other runs: the environment alone decides whether there is
    // something to draw on.
    const std::string run = "--data-dir '" + Data() + "' --fresh --frames 3 --stats";
    Outcome drawn = Program(run, "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(drawn.code, 0) << drawn.output;
    EXPECT_NE(drawn.output.find("stats: render ms per frame"), std::string::npos) << drawn.output;
    Outcome refused = Program(run, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find("no display to open a window on"), std::string::npos) << refused.output;
}

TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // The folder "missing" is never created, so the picture has nowhere to go.
    Outcome r = Program("--headless --frames 2 --data-dir " + Data() + " --screenshot " +
                        (dir / "missing" / "shot.png").string());
    EXPECT_NE(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("could not write the screenshot"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, FreshKeepsTheWholeOldSaveAfterACrash) {
    // The child opens the store before the program has run, so the folder has to exist already.
    fs::create_directories(Data());
    std::string db = Data() + "/prefs.db";
    pid_t child = fork(); // a session killed after a win: the win is only in the write-ahead log
    ASSERT_GE(child, 0);
    if (child == 0) {
        es::Log::SetEcho(false);
        auto s = es::PrefsStore::Open(db);
        s->SetInt("LEVEL1", 5);
        // _exit() runs no destructors, so the store is never closed and its log stays as a kill
        // would leave it. It also keeps the child from going on into the rest of the test.
        _exit(0);
    }
    int status = 0;
    // The child must be gone before the program opens the same file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    Outcome r = Program("--headless --frames 2 --fresh --data-dir " + Data());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("starting from an empty save"), std::string::npos) << r.output;
    // Needed again here: the child's call changed only its own copy of the process.
    es::Log::SetEcho(false);
    // The 5 was only in the log, so a backup made from the main file alone would have lost it. In
    // the new save the key is missing and the default 1 comes back.
    EXPECT_EQ(es::PrefsStore::Open(db + ".old")->GetInt("LEVEL1"), 5);
    EXPECT_EQ(es::PrefsStore::Open(db)->GetInt("LEVEL1", 1), 1);

    // A backup that cannot be written is a failure, not an empty save.
    fs::create_directories(db + ".old.partial");
    // With something inside, the folder at the backup's temporary path can be neither replaced by
    // a file nor removed by a plain delete. It is made only now because the first run needed that
    // path free.
    fs::create_directories(db + ".old.partial/keep");
    Outcome failed = Program("--headless --frames 2 --fresh --data-dir " + Data());
    EXPECT_NE(failed.code, 0) << failed.output;
    EXPECT_EQ(failed.output.find("starting from an empty save"), std::string::npos) << failed.output;
}

TEST_F(ProgramTest, ABrokenLevelTemplateLeavesTheHomeScreenWithAClearError) {
    fs::path res = CopyResources();
    // The template of level 1 (they count from 0) names itself as its child, so expanding it would
    // never end.
    std::ofstream(res / "NewMaps" / "Map0.prefab.json", std::ios::trunc)
        << R"({"children": [{"template": "NewMaps/Map0"}]})";
    // The run still exits with 0: the broken level is reported and the home screen goes on for the
    // remaining frames. The checks below want that report in readable words, not as a later
    // failure on a missing object.
    Outcome r = Program("--headless --frames 30 --data-dir " + Data() + " --resources " + res.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("does not include itself"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level 1 cannot be played"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("null reference"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("N5Orvel"), std::string::npos) << "a mangled type name: " << r.output;
    EXPECT_EQ(r.output.find("' failed: "), std::string::npos) << r.output;
}

} // namespace
