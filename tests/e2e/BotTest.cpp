/*
 * Lets the bot play the shipped levels through the game fixture and checks what it won, with which
 * elements and what was saved. A test sets `startLevel` if it needs one, calls Start(), then
 * alternates Feed(), which shows the bot the current world, with Step(), which advances the game
 * by a frame. The loop ends when the bot has finished or the frame budget runs out, so a stuck bot
 * fails the checks instead of hanging the test. The results come from the bot's report lines and
 * from the store, where LEVEL1 holds the next level to play.
 */
#include "autoplay/Bot.h"
#include "engine/ui/Text.h"
#include "game/frame/DataManager.h"
#include "game/menus/MenuHome.h"
#include "game/progression/BonusMenu.h"
#include "tests/e2e/GameFixture.h"

#include <algorithm>
#include <filesystem>

using namespace e2e;

namespace {

// The rock levels come with the thirty-level catalogue.
bool RockLevelsInCatalogue() {
    // Templates count from 0, so Map13 is level 14, the last of the rock levels. Its presence
    // stands for all four.
    return std::filesystem::exists(std::string(ES_RESOURCES_DIR) + "/NewMaps/Map13.prefab.json");
}

class BotTest : public GameFixture {};

TEST_F(BotTest, WinsTheFirstFiveLevelsFromAFreshSave) {
    Start();
    autoplay::Bot bot({.levels = 5});
    // The budget is 36000 frames, ten minutes of play at 60 frames a second.
    for (int frame = 0; frame < 60 * 60 * 10 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
    }
    // Both checks are fatal because the loop below indexes five lines.
    ASSERT_TRUE(bot.Finished());
    ASSERT_EQ(bot.Lines().size(), 5u);
    // rfind() with position 0 can match only at the start, which makes it a prefix test: i = 0
    // wants "level 1: won in ". With exactly five lines, each a win in order, there is no room for
    // a lost attempt.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bot.Lines()[i].rfind("level " + std::to_string(i + 1) + ": won in ", 0), 0u)
            << bot.Lines()[i];
    EXPECT_TRUE(bot.AllWon());
    // The level is checked twice, in the running game and in the store, so that progress kept only
    // in memory would show.
    EXPECT_EQ(Orvel::OvBehaviour::DATAMANAGER->GetLevel(), 6);
    EXPECT_EQ(store->GetInt("LEVEL1"), 6);
}

TEST_F(BotTest, StartsAtTheLevelSetBeforeTheHomeScreen) {
    // Has to be set before Start(), which brings up the home screen whose label is read below.
    startLevel = 3;
    Start();
    ASSERT_NE(game()->menuHome, nullptr);
    EXPECT_EQ(game()->menuHome->tLevel->text, "LEVEL 3");
    autoplay::Bot bot({.levels = 1});
    for (int frame = 0; frame < 60 * 60 * 4 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
    }
    ASSERT_EQ(bot.Lines().size(), 1u);
    EXPECT_EQ(bot.Lines()[0].rfind("level 3: won in ", 0), 0u) << bot.Lines()[0];
    EXPECT_EQ(store->GetInt("LEVEL1"), 4);
}

// The bonus offer drawn anew, as on the program's first frame: its buttons have no place on the
// screen before the next layout. The bot waits for them instead of touching nothing, and answers an
// offer still covering the play button, so the level is played and won.
TEST_F(BotTest, TakesABonusOfferedBeforeItsButtonsAreLaidOut) {
    startLevel = 3;
    Start();
    Orvel::BonusMenu* menu = game()->menuHome->bonusMenu.Get();
    ASSERT_NE(menu, nullptr);
    // Hiding and showing the menu builds the offer again. No Step() may come between this and the
    // bot's first Feed(), or a layout would give the buttons their place and the case would be
    // lost.
    menu->Hide();
    menu->Display();
    // Without an offer on screen the bot would simply play the level, and the test would pass
    // without having tried anything.
    ASSERT_TRUE(menu->gameObject()->activeInHierarchy());
    ASSERT_FALSE(menu->bonusBtn().empty());
    autoplay::Bot bot({.levels = 1});
    for (int frame = 0; frame < 60 * 60 * 4 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
    }
    ASSERT_EQ(bot.Lines().size(), 1u) << "the bot never left the home screen";
    EXPECT_EQ(bot.Lines()[0].rfind("level 3: won in ", 0), 0u) << bot.Lines()[0];
    EXPECT_TRUE(bot.AllWon());
}

TEST_F(BotTest, WinsTheWaterAndThunderLevelsWithBothElements) {
    startLevel = 6;
    Start();
    autoplay::Bot bot({.levels = 5});
    for (int frame = 0; frame < 60 * 60 * 15 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
    }
    ASSERT_TRUE(bot.Finished());
    ASSERT_EQ(bot.Lines().size(), 5u);
    bool water = false, thunder = false;
    for (int i = 0; i < 5; ++i) {
        const std::string& line = bot.Lines()[i];
        EXPECT_EQ(line.rfind("level " + std::to_string(i + 6) + ": won in ", 0), 0u) << line;
        water = water || line.find("water ") != std::string::npos;
        thunder = thunder || line.find("thunder ") != std::string::npos;
    }
    EXPECT_TRUE(water && thunder) << "the shots of the new elements are counted";
    EXPECT_EQ(store->GetInt("LEVEL1"), 11);
}

} // namespace

namespace {

// From a fresh save: a skill raised after each win (the element fired most), the first bonus
// offered taken from level 2 on, and six levels won, those with a bonus active among them.
TEST_F(BotTest, RaisesSkillsAndTakesBonusesOverSixLevels) {
    Start();
    autoplay::Bot bot({.levels = 6});
    for (int frame = 0; frame < 60 * 60 * 15 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
    }
    ASSERT_TRUE(bot.Finished());
    EXPECT_TRUE(bot.AllWon());
    int skills = 0, bonuses = 0;
    // The purchase lines are told apart by their first word, and each comparison adds 0 or 1.
    for (auto& line : bot.Purchases()) {
        skills += line.rfind("skill ", 0) == 0;
        bonuses += line.rfind("bonus ", 0) == 0;
    }
    EXPECT_GE(skills, 1);
    EXPECT_GE(bonuses, 1) << "and the level after it was won with the bonus active";
    int saved = 0;
    // Which skill is raised depends on the shots fired, so the highest of the four saved values is
    // taken and it is enough that one is above 0.
    for (const char* element : {"Fire1", "Water1", "Rock1", "Thunder1"})
        saved = std::max(saved, store->GetInt(element));
    EXPECT_GT(saved, 0);
    EXPECT_EQ(bot.Purchases().front(), "skill Fire -> 1") << "level 1 is won with fire";
}

} // namespace

namespace {

// The first level of each element group, from a fresh save started there: won, with the shots of
// the element that group brings in.
struct GroupCase {
    // `element` is spelled as in the bot's report line, and it also becomes the last part of the
    // test's name.
    int level;
    const char* element;
};

// GameFixture already brings the gtest base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class BotGroupTest : public GameFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(BotGroupTest, WinsTheFirstLevelOfTheGroupWithItsNewElement) {
    // Only the rock case depends on the larger catalogue; the other groups are always run.
    if (GetParam().level == 11 && !RockLevelsInCatalogue())
        GTEST_SKIP() << "the rock levels (11 to 14) are not in the catalogue";
    startLevel = GetParam().level;
    Start();
    autoplay::Bot bot({.levels = 1});
    for (int frame = 0; frame < 60 * 60 * 5 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
    }
    ASSERT_TRUE(bot.Finished());
    ASSERT_FALSE(bot.Lines().empty());
    const std::string& line = bot.Lines().back();
    EXPECT_EQ(line.rfind("level " + std::to_string(GetParam().level) + ": won in ", 0), 0u) << line;
    // The space after the name ties the match to a whole word followed by its figure.
    EXPECT_NE(line.find(std::string(GetParam().element) + " "), std::string::npos) << line;
    EXPECT_TRUE(bot.AllWon());
}

// The names made here must be unique and hold only letters, digits or underscores, so a second
// case for the same element would need another name.
INSTANTIATE_TEST_SUITE_P(Groups, BotGroupTest,
                         ::testing::Values(GroupCase{1, "fire"}, GroupCase{6, "water"},
                                           GroupCase{8, "thunder"}, GroupCase{11, "rock"}),
                         [](const auto& info) { return std::string(info.param.element); });

} // namespace

namespace {

TEST_F(BotTest, WinsTheRockLevelsFromAFreshSaveThrowingBoulders) {
    if (!RockLevelsInCatalogue()) GTEST_SKIP() << "the rock levels (11 to 14) are not in the catalogue";
    startLevel = 11;
    Start();
    autoplay::Bot bot({.levels = 4});
    for (int frame = 0; frame < 60 * 60 * 20 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
    }
    ASSERT_TRUE(bot.Finished());
    EXPECT_TRUE(bot.AllWon());
    // Each level's win is searched for rather than read by index, so other lines, such as a lost
    // attempt, may stand between the wins.
    for (int level = 11; level <= 14; ++level) {
        auto won = std::find_if(bot.Lines().begin(), bot.Lines().end(), [&](const std::string& line) {
            return line.rfind("level " + std::to_string(level) + ": won in ", 0) == 0;
        });
        ASSERT_NE(won, bot.Lines().end()) << "level " << level << " never won";
        EXPECT_NE(won->find("rock "), std::string::npos) << *won;
    }
    // After level 14 the next one is 15.
    EXPECT_EQ(store->GetInt("LEVEL1"), 15);
}

} // namespace
