#include "autoplay/Bot.h"
#include "engine/testing/WorldHash.h"
#include "game/frame/DataManager.h"
#include "tests/e2e/GameFixture.h"

#include <cstdio>

using namespace e2e;

namespace {

// The whole game's fingerprint after the bot plays the first two levels from a fresh save with a
// fixed seed: every object's placement, the saved values and the sounds asked for. It is the safety
// net for changes that should not change what the game does. When game behaviour is meant to
// change, update the constant and say why in the commit.
constexpr uint64_t GOLDEN_SEED = 20240611;
constexpr const char* GOLDEN_HASH = "bdb915f271216c85";

class GoldenHashTest : public GameFixture {};

TEST_F(GoldenHashTest, TheBotsFirstTwoLevelsEndInThePinnedState) {
    seed = GOLDEN_SEED;
    Start();
    autoplay::Bot bot({.levels = 2});
    // As the program's headless loop runs it: the bot looks, the world steps, the sound moves on.
    for (int frame = 0; frame < 60 * 60 * 6; ++frame) {
        bot.Feed(tw->world);
        if (bot.Finished()) break;
        Step();
        audio->Update(1.0f / 60.0f);
    }
    ASSERT_TRUE(bot.Finished());
    EXPECT_TRUE(bot.AllWon());
    EXPECT_EQ(Orvel::OvBehaviour::DATAMANAGER->GetLevel(), 3);
    std::string hash = es::WorldHash::OfGame(tw->world, store.get(), audio.get()).Hex();
    EXPECT_EQ(hash, GOLDEN_HASH) << "the game no longer ends this run where it did";
}

} // namespace
