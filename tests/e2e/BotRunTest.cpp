// The bot's whole run: it retries a lost level as a player would and gives up on one it loses three
// times in a row; it plays rock by standing behind boulders, and opens a gated step by rolling a
// boulder onto its floor button. Levels of the tests' own (tests/e2e/levels) stand in where the
// game's levels cannot show the case.
#include "autoplay/Bot.h"
#include "engine/core/GameObject.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/DataManager.h"
#include "game/levels/ButtonActivable.h"
#include "game/levels/Map.h"
#include "tests/e2e/GameFixture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TestResources.h"

#include <filesystem>

using namespace e2e;

namespace {

namespace fs = std::filesystem;

ProgramRun Program(const std::string& args) {
    std::string command = std::string("ALSOFT_DRIVERS=null '") + ES_GAME_PROGRAM + "' " + args + " 2>&1";
    return RunCommand(command);
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(BotRunTest, ALevelLostThreeTimesInARowEndsTheRunWithAFailure) {
    // Level 1 drops the character off its island at the start: it cannot be won.
    TestResources content(1);
    content.Level(0, "Unwinnable");
    fs::path data = fs::path(content.Root()).parent_path() / "data";
    ProgramRun run = Program("--headless --autoplay --fresh --levels 2 --frames 20000 --resources '" +
                             content.Root() + "' --data-dir '" + data.string() + "'");
    EXPECT_NE(run.code, 0) << run.out;
    EXPECT_EQ(Count(run.out, "level 1: lost"), 3) << run.out;
    EXPECT_NE(run.out.find("summary: 0 won, 3 lost, 2 retries"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("gave up: level 1 lost 3 times in a row"), std::string::npos) << run.out;
}

class BotRockTest : public GameFixture {};

TEST_F(BotRockTest, RollsABoulderOntoTheFloorButtonThatOpensTheGatedStep) {
    // Level 11 (rock is unlocked from there): boulders before two enemies, then two enemies shut in
    // behind a gate with a floor button and a boulder beside it.
    TestResources content(11);
    for (int i = 0; i < 10; ++i)
        content.GameLevel(i);
    content.Level(10, "RockGate");
    resources = content.Root();
    startLevel = 11;
    Start();
    autoplay::Bot bot({.levels = 1});
    bool pressed = false;
    for (int frame = 0; frame < 60 * 60 * 4 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
        if (Orvel::Map* map = game()->map().Get(); map && !pressed) {
            std::vector<Orvel::ButtonActivable*> buttons;
            map->gameObject()->GetComponentsInChildren<Orvel::ButtonActivable>(buttons);
            for (auto* b : buttons)
                pressed = pressed || b->activated();
        }
    }
    ASSERT_TRUE(bot.Finished());
    ASSERT_FALSE(bot.Lines().empty());
    const std::string& line = bot.Lines().back();
    EXPECT_EQ(line.rfind("level 11: won in ", 0), 0u) << line;
    EXPECT_NE(line.find("rock "), std::string::npos) << line;
    EXPECT_TRUE(pressed) << "the gate's button was never pressed";
    EXPECT_TRUE(bot.AllWon());
}

TEST_F(BotRockTest, WithEveryElementItLetsABoulderGoOverTheEdgeRatherThanFollowIt) {
    // The only source of the level is a boulder falling past the island's far edge; the character
    // holds every element, so it has nothing else to take.
    TestResources content(1);
    content.Level(0, "LostBoulder");
    resources = content.Root();
    Start();
    autoplay::Bot bot({.levels = 1});
    bool allElements = false;
    float lowest = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        bot.Feed(tw->world);
        Step();
        if (game()->state() != Orvel::Game::States::Playing) {
            ASSERT_FALSE(allElements) << "the level ended";
            continue;
        }
        Orvel::PlayerCharacter* hero = Orvel::OvBehaviour::PLAYER->character.Get();
        ASSERT_TRUE(hero);
        if (!allElements) {
            hero->UnlockAllElement(true); // what the every-element bonus does at the start
            allElements = true;
        }
        lowest = std::min(lowest, hero->transform()->position().y);
        if (frame > 60 * 12) break;
    }
    ASSERT_TRUE(allElements) << "play never began";
    EXPECT_GT(lowest, -0.5f) << "the character went over the edge";
}

} // namespace
