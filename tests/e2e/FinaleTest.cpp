// The finale of the shipped levels, played by the bot with the finale switch on.
#include "autoplay/Bot.h"
#include "engine/camrig/VirtualCamera.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/characters/Enemy.h"
#include "game/finale/EndManager.h"
#include "game/finale/Wall_End.h"
#include "game/frame/ResourcesManager.h"
#include "game/levels/Map.h"
#include "tests/e2e/GameFixture.h"

#include <cstdlib>
#include <string>

using namespace e2e;

namespace {

class FinaleLevelTest : public GameFixture {
protected:
    // Builds the level of template `index` for the saved level on the home screen, as the catalogue
    // does for that level.
    void BuildLevel(int index) {
        auto* level = es::Resources::LoadPrefab<Orvel::Map>("NewMaps/Map" + std::to_string(index));
        ASSERT_NE(level, nullptr);
        Orvel::OvBehaviour::RESOURCESMANAGER->mapLast(level);
        game()->Reset();
        Step(2);
    }
    void Save(const char* name) {
        if (const char* dir = std::getenv("ES_SCREENSHOT_DIR"))
            renderer->CaptureToPng(std::string(dir) + "/" + name);
    }
};

TEST_F(FinaleLevelTest, TheBotHopsEverySpotAndTheThrowBreaksEveryWall) {
    features = {{"AbEnd2", true}};
    startLevel = 15;
    Start();
    BuildLevel(14);
    autoplay::Bot bot({.levels = 1});
    for (int frame = 0; frame < 60 * 60 * 5 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
    }
    ASSERT_TRUE(bot.Finished());
    ASSERT_EQ(bot.Lines().size(), 1u);
    EXPECT_EQ(bot.Lines()[0].rfind("level 15: won in ", 0), 0u) << bot.Lines()[0];
    ASSERT_EQ(bot.FinaleLines().size(), 1u);
    EXPECT_EQ(bot.FinaleLines()[0], "finale: 4 spots, 4 walls");
    EXPECT_EQ(store->GetInt("LEVEL1"), 16);
}

TEST_F(FinaleLevelTest, WithTheSwitchOffTheFinaleLevelEndsWithItsLastStep) {
    startLevel = 15;
    Start();
    BuildLevel(14);
    autoplay::Bot bot({.levels = 1});
    for (int frame = 0; frame < 60 * 60 * 5 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
    }
    ASSERT_EQ(bot.Lines().size(), 1u);
    EXPECT_EQ(bot.Lines()[0].rfind("level 15: won in ", 0), 0u) << bot.Lines()[0];
    EXPECT_TRUE(bot.FinaleLines().empty());
}

// Pictures of the finale: the hero on the spots with their element marks, and the numbered walls
// seen from the throwing spot. The level's enemies are taken away as play starts, so the hero goes
// straight from step to step to the finale.
TEST_F(FinaleLevelTest, ScreenshotsOfTheSpotsAndTheWalls) {
    features = {{"AbEnd2", true}};
    startLevel = 17;
    // Drawn at half the phone's size: every frame of the level is drawn, and the pictures only
    // need to show where the spots and the walls stand.
    Start(true, 270, 585);
    BuildLevel(16);
    autoplay::Bot bot({.levels = 1});
    Orvel::EndManager* end = nullptr;
    bool spots = false, cleared = false;
    for (int frame = 0; frame < 60 * 60 * 5 && !bot.Finished(); ++frame) {
        bot.Feed(tw->world);
        Step();
        if (!cleared && game()->state() == Orvel::Game::States::Playing) {
            for (Orvel::Enemy* e : game()->map()->GetEnemies())
                es::Destroy(e->gameObject());
            cleared = true;
        }
        end = Orvel::EndManager::instance.Get();
        if (!end) continue;
        if (!spots && end->Hopping() && end->currentIndexSpot == 2) {
            Step(10);
            Save("finale-spots.png");
            spots = true;
        }
        // On the throwing spot, the projectile in hand: the view over the hero's shoulder has settled.
        if (end->currentProj && !end->endVCam3->enabled()) {
            Step(40);
            Save("finale-walls.png");
            break;
        }
    }
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->currentProj) << "the throw was reached";
    EXPECT_TRUE(spots) << "the spots were seen";
    EXPECT_EQ(end->currentIndexSpot, 6) << "every spot reached";
    std::vector<Orvel::Wall_End*> walls;
    game()->map()->GetComponentsInChildren(walls, true);
    ASSERT_EQ(walls.size(), 6u);
    for (auto* w : walls)
        EXPECT_EQ(w->_text->text, "X" + std::to_string(w->ID));
}

} // namespace
