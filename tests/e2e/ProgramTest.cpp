// The game program as a tester runs it from the command line.
#include "engine/platform/PrefsStore.h"
#include "tests/e2e/ProgramRun.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using e2e::ProgramRun;

// Runs the program with `args` (already quoted where needed) and a data folder of its own.
ProgramRun Program(const std::string& args, const fs::path& dataDir) {
    // The folder is wrapped in single quotes for the shell, so its path may hold spaces but not a
    // single quote, while `args` is pasted in bare and split by the shell. Folding stderr into
    // stdout is what lets the tests find error messages in `out`.
    std::string command =
        std::string("'") + ES_GAME_PROGRAM + "' --data-dir '" + dataDir.string() + "' " + args + " 2>&1";
    return e2e::RunCommand(command);
}

// Returns the last line that starts with "hash ", without its newline, or an empty string when
// there is none. For "x\nhash 00ff\n" the search finds 1, the line starts at 2 and its newline is
// at 11, so 9 characters come back. A last line without a newline also works, since substr stops
// at the end of the text.
std::string HashLine(const std::string& out) {
    size_t at = out.rfind("\nhash ");
    // The search for "\nhash " cannot see a hash on the very first line, so that case is tried
    // separately; otherwise the +1 steps over the newline.
    at = at == std::string::npos ? (out.rfind("hash ", 0) == 0 ? 0 : std::string::npos) : at + 1;
    if (at == std::string::npos) return "";
    return out.substr(at, out.find('\n', at) - at);
}

class ProgramTest : public ::testing::Test {
protected:
    // A folder of this run's own: two build trees running the suite at once never share one.
    void SetUp() override {
        std::string pattern =
            (fs::path(::testing::TempDir()) /
             ("es-program-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              "-XXXXXX"))
                .string();
        // mkdtemp writes the unique suffix over the six X's in place, so `pattern` holds the real
        // path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        dir = pattern;
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, and `dir` is then still empty.
        if (!dir.empty()) fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(ProgramTest, TwoSeededHeadlessRunsPrintTheSameHash) {
    const std::string args = "--headless --seed 7 --fresh --autoplay --levels 2 --hash";
    ProgramRun a = Program(args, dir / "a");
    ASSERT_EQ(a.code, 0) << a.out; // the bot won both levels
    // A second folder keeps this run from meeting anything the first one saved.
    ProgramRun b = Program(args, dir / "b");
    std::string hash = HashLine(a.out);
    // The length check also rules out an empty result, so two runs that print no hash cannot pass
    // as equal.
    ASSERT_EQ(hash.size(), 21u) << a.out; // "hash " and 16 hex digits
    EXPECT_EQ(HashLine(b.out), hash) << b.out;
    ProgramRun shorter = Program(args + " --frames 600", dir / "c");
    EXPECT_NE(HashLine(shorter.out), hash) << "the hash sees how far the run went";
}

TEST_F(ProgramTest, LevelSetsTheSavedLevelBeforeTheGameStarts) {
    ProgramRun r = Program("--headless --frames 3 --level 4", dir);
    ASSERT_EQ(r.code, 0) << r.out;
    {
        // The inner block ends the store's life before the next run of the program opens the same
        // prefs.db.
        auto store = es::PrefsStore::Open((dir / "prefs.db").string());
        EXPECT_EQ(store->GetInt("LEVEL1"), 4);
    }
    // Without the option the saved level is the player's own.
    ASSERT_EQ(Program("--headless --frames 3", dir).code, 0);
    auto store = es::PrefsStore::Open((dir / "prefs.db").string());
    EXPECT_EQ(store->GetInt("LEVEL1"), 4);
}

TEST_F(ProgramTest, BadLevelsAreRefusedAndHelpListsTheOptions) {
    // Zero and a negative number test the range, "two" is no number at all, and "1.5" would pass
    // as 1 if parsing stopped at the first character that doesn't fit.
    for (const char* bad : {"0", "-2", "two", "1.5"}) {
        ProgramRun r = Program(std::string("--headless --frames 1 --level ") + bad, dir);
        EXPECT_NE(r.code, 0) << bad;
        EXPECT_NE(r.out.find("--level"), std::string::npos) << r.out;
    }
    // All four refused runs shared this folder, so a single check covers them.
    EXPECT_FALSE(fs::exists(dir / "prefs.db")) << "a refused command line starts nothing";
    ProgramRun help = Program("--help", dir);
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--level", "--hash", "--seed", "--headless"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(ProgramTest, OptionsThatCannotWorkAreRefused) {
    struct Case {
        const char* args;
        const char* names;
    };
    // Each command lacks something its option depends on: a bot to play the levels, or a frame to
    // capture. The message must name the option in `names`.
    for (Case c : {Case{"--headless --frames 5 --levels 2", "--autoplay"},
                   Case{"--headless --frames 0 --screenshot shot.png", "--screenshot"}}) {
        ProgramRun r = Program(c.args, dir);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.out.find(c.names), std::string::npos) << r.out;
    }
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
    // The first refused command with --autoplay added is accepted, and exits with 1 because five
    // frames are too few to win two levels.
    EXPECT_EQ(Program("--headless --frames 5 --autoplay --levels 2", dir).code, 1)
        << "the bot ran out of frames";
}

} // namespace

TEST_F(ProgramTest, StatsPrintOneLinePerFigureAtExit) {
    ProgramRun r = Program("--headless --seed 3 --fresh --autoplay --levels 1 --stats --alloc-trace", dir);
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* line : {"stats: frames ", "stats: simulation ms per frame: median ",
                             "stats: frame ms: median ", "stats: heap allocations per steady frame: ",
                             "stats: ui layouts per frame: median ", "stats: peak RSS "})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " missing from\n" << r.out;
    EXPECT_EQ(r.out.find("stats: render ms"), std::string::npos) << "nothing is rendered headless";
    size_t at = r.out.find("stats: frames ");
    ASSERT_NE(at, std::string::npos);
    // 14 is the length of "stats: frames ", and stoll stops at the first character after the
    // digits.
    EXPECT_GT(std::stoll(r.out.substr(at + 14)), 300) << "a won level takes seconds of frames";
    unsigned layouts = 0, maxLayouts = 0;
    at = r.out.find("stats: ui layouts per frame: median ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "stats: ui layouts per frame: median %u, max %u", &layouts,
                          &maxLayouts),
              2)
        << r.out;
    EXPECT_EQ(layouts, 0u) << "a frame in which no widget changes lays out no canvas\n" << r.out;
    EXPECT_GT(maxLayouts, 0u) << "the screens were laid out when they changed";
    at = r.out.find("stats: heap allocations per steady frame: median ");
    // The search includes "median", unlike the shorter text checked in the loop above, so a build
    // without counts passes that loop and leaves here.
    if (at == std::string::npos) return; // a build that counts nothing says so instead
    unsigned median = 0, max = 0;
    size_t steady = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at,
                          "stats: heap allocations per steady frame: median %u, max %u (%zu", &median, &max,
                          &steady),
              3)
        << r.out;
    EXPECT_EQ(max, 0u) << "a frame in which nothing is made or destroyed allocates nothing (rerun with "
                          "--alloc-trace to see where it does)\n"
                       << r.out;
    EXPECT_EQ(median, 0u);
    // Without at least one steady frame, the zeros above would prove nothing.
    EXPECT_GT(steady, 0u) << "most frames of play change nothing in the scene";
    EXPECT_NE(r.out.find("alloc-trace: 0 call stacks allocated in steady frames"), std::string::npos)
        << r.out;
}

TEST_F(ProgramTest, AllocTraceNeedsStats) {
    ProgramRun r = Program("--headless --frames 1 --alloc-trace", dir);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find("--stats"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, RenderedStatsTellTheGraphicsDriversAllocationsFromTheGames) {
    // Drawn offscreen by whatever GL driver the machine has; the software one allocates every frame.
    ProgramRun r = e2e::RunCommand(std::string("SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 '") +
                                   ES_GAME_PROGRAM + "' --data-dir '" + dir.string() +
                                   "' --seed 3 --fresh --autoplay --levels 1 --frames 240 --fixed-delta "
                                   "--quality low --stats 2>&1");
    // Headless runs print no render figure, so its absence here means that nothing was drawn and
    // there is nothing to measure.
    if (r.out.find("stats: render ms") == std::string::npos)
        GTEST_SKIP() << "no offscreen GL context\n" << r.out;
    EXPECT_TRUE(r.code == 0 || r.code == 1) << r.out; // 1: the bot ran out of frames
    size_t at = r.out.find("stats: heap allocations per steady frame: median ");
    if (at == std::string::npos) return; // a build that counts nothing says so instead
    struct Split {
        const char* line;
        unsigned median = 0, max = 0;
    };
    // Each string serves twice: whole as the sscanf format, and cut before "median" as the text to
    // search for. The colon after "frame" keeps the total's prefix from matching the three longer
    // lines.
    Split all{"stats: heap allocations per steady frame: median %u, max %u"},
        driver{"stats: heap allocations per steady frame in the graphics driver: median %u, max %u"},
        threads{"stats: heap allocations per steady frame on the libraries' threads: median %u, max %u"},
        game{"stats: heap allocations per steady frame in the game's own work: median %u, max %u"};
    for (Split* s : {&all, &driver, &threads, &game}) {
        std::string prefix = std::string(s->line).substr(0, std::string(s->line).find("median"));
        at = r.out.find(prefix);
        ASSERT_NE(at, std::string::npos) << prefix << " missing from\n" << r.out;
        ASSERT_EQ(std::sscanf(r.out.c_str() + at, s->line, &s->median, &s->max), 2) << r.out;
    }
    EXPECT_EQ(game.median, 0u) << "drawing a steady frame (text, particles, world canvases, sorting) takes "
                                  "nothing from the heap of the game's own; rerun with --alloc-trace\n"
                               << r.out;
    // A part cannot exceed its own frame's total, so its maximum cannot exceed the total's
    // maximum. The maxima need not add up, as they may come from different frames.
    EXPECT_LE(driver.max, all.max);
    EXPECT_LE(threads.max, all.max);
}
