/*
 * Drives the game through Home, Playing, Lose and Win and checks what each change does to menus,
 * level, sounds and saved progress. Begin loads the scene, listens for state changes and runs the
 * first frame, which enters Home, so each recorded list of events starts with Home. A write to the
 * state either is ignored or tells the listeners first and changes the menus after that. Win
 * raises the saved level at once, but the level itself is rebuilt only on the next Home. The last
 * test covers the feature switches, which need no scene.
 */
#include "engine/content/Template.h"
#include "engine/platform/PrefsStore.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/frame/ResourcesManager.h"
#include "game/levels/Map.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"
#include "tests/game/common/GameTestState.h"
#include "tests/game/frame/GameTest.h"

#include <vector>

using namespace Orvel;
using States = Game::States;

namespace {

class GameStateTest : public test::GameTest {
protected:
    // Loads the scene and runs Game's first frame (which enters Home).
    void Begin(int level = 1) {
        // The level must be saved before the first frame, which builds the level from it. The key
        // is LEVEL with version 1, whatever level is stored.
        if (level != 1) es::Prefs::Get().SetInt("LEVEL1", level);
        LoadScene();
        game = OvBehaviour::GAME.Get();
        // The listener is added before the step below, or the change to Home would be missed.
        game->onStateChange.AddListener([this](States s) { events.push_back(s); });
        tw->Step();
    }
    bool Shown(const char* menu) const { return Find(std::string("Game/Canvas/") + menu)->activeSelf(); }
    // Which template the level instance was made from ("Level<i>" child).
    std::string LevelName() const {
        if (!game->map()) return "none";
        return game->map()->gameObject()->Child(0)->name;
    }

    Game* game = nullptr;
    std::vector<States> events;
};

TEST_F(GameStateTest, FirstFrameEntersHomeAndBuildsTheCurrentLevel) {
    Begin();
    EXPECT_EQ(game->state(), States::Home);
    EXPECT_EQ(events, std::vector<States>{States::Home});
    EXPECT_TRUE(Shown("MenuHome"));
    EXPECT_FALSE(Shown("MenuGame"));
    EXPECT_FALSE(Shown("MenuLose"));
    EXPECT_FALSE(Shown("MenuWin"));
    // Levels count from 1 and templates from 0, so level 1 is built from Level0 and level 2 from
    // Level1.
    EXPECT_EQ(LevelName(), "Level0");
    EXPECT_EQ(game->map()->gameObject()->Parent(), game->gameObject());
    EXPECT_FALSE(Find("Game/Canvas/MenuHome/BonusMenu")->activeSelf()) << "no bonus menu on level 1";
}

TEST_F(GameStateTest, BonusMenuIsShownFromLevelTwoOn) {
    Begin(2);
    EXPECT_TRUE(Find("Game/Canvas/MenuHome/BonusMenu")->activeSelf());
    EXPECT_EQ(LevelName(), "Level1");
}

TEST_F(GameStateTest, WritingTheCurrentStateAgainDoesNothing) {
    Begin();
    Map* level = game->map().Get();
    game->state(States::Home);
    tw->Step();
    // The only event is the Home of the first frame; writing Home again sent none.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(game->map(), level) << "the level is not rebuilt";
    game->state(States::Playing);
    game->state(States::Playing);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(GameStateTest, ListenersSeeTheNewStateBeforeAnyMenuChanges) {
    Begin();
    // It starts as true so that the test also fails if the listener is never called.
    bool gameMenuShownDuringEvent = true;
    game->onStateChange.AddListener([&](States s) {
        if (s == States::Playing) gameMenuShownDuringEvent = Shown("MenuGame");
    });
    game->state(States::Playing);
    EXPECT_FALSE(gameMenuShownDuringEvent);
    EXPECT_TRUE(Shown("MenuGame"));
    EXPECT_FALSE(Shown("MenuHome"));
    EXPECT_EQ(OvBehaviour::OVMANAGER->ReportedLevel(), 1) << "the game start is reported";
}

TEST_F(GameStateTest, LoseShowsItsScreenOneSecondLaterAndKeepsTheLevel) {
    Begin();
    game->state(States::Playing);
    game->state(States::Lose);
    EXPECT_EQ(Plays("Lose"), 1);
    EXPECT_FALSE(Shown("MenuLose"));
    EXPECT_FALSE(Shown("MenuGame"));
    tw->StepSeconds(0.9f);
    EXPECT_FALSE(Shown("MenuLose"));
    // At 1.1 s the delay of one second has just passed.
    tw->StepSeconds(0.2f);
    EXPECT_TRUE(Shown("MenuLose"));
    EXPECT_EQ(OvBehaviour::DATAMANAGER->GetLevel(), 1);

    // The pointer is only compared later, never followed, because the next Home replaces this
    // level.
    Map* lost = game->map().Get();
    game->state(States::Home);
    tw->Step();
    EXPECT_NE(game->map(), lost) << "a new instance";
    EXPECT_EQ(LevelName(), "Level0") << "of the same template";
}

TEST_F(GameStateTest, WinShowsItsScreenAtOnceAndTheNextHomeBuildsTheNextLevel) {
    Begin();
    game->state(States::Playing);
    game->state(States::Win);
    EXPECT_EQ(Plays("Win"), 1);
    EXPECT_TRUE(Shown("MenuWin"));
    // The new level is saved as soon as the game is won, so progress does not depend on reaching
    // Home again.
    EXPECT_EQ(es::Prefs::Get().GetInt("LEVEL1"), 2);
    // After a win no last map is remembered, and the next Home builds from the raised level; after
    // a loss the same template comes back.
    EXPECT_EQ(OvBehaviour::RESOURCESMANAGER->mapLast(), nullptr);
    game->state(States::Home);
    tw->Step();
    EXPECT_EQ(LevelName(), "Level1");
}

// A level ends once: the end states are entered only from play.
class LevelEndTest : public GameStateTest, public ::testing::WithParamInterface<std::pair<States, States>> {};

// A death during the last step's wind-down followed by the win; a shot landing after the win.
TEST_P(LevelEndTest, TheFirstEndHolds) {
    auto [first, second] = GetParam();
    Begin();
    game->state(States::Playing);
    game->state(first);
    // The second end is dropped without an event, a sound, a screen or a change to the saved
    // level.
    game->state(second);
    // 1.2 s is longer than the one-second delay of the lose screen, so a late one would show up in
    // the checks.
    tw->StepSeconds(1.2f);
    EXPECT_EQ(events, (std::vector<States>{States::Home, States::Playing, first}));
    EXPECT_EQ(Plays("Win") + Plays("Lose"), 1) << "one end sound";
    EXPECT_EQ(Shown("MenuWin"), first == States::Win);
    EXPECT_EQ(Shown("MenuLose"), first == States::Lose) << "never both screens";
    EXPECT_EQ(OvBehaviour::DATAMANAGER->GetLevel(), first == States::Win ? 2 : 1);
}
// Each pair is the end reached first and the one tried after it. Both orders run, so neither end
// may replace the other.
INSTANTIATE_TEST_SUITE_P(Ends, LevelEndTest,
                         ::testing::Values(std::pair{States::Lose, States::Win},
                                           std::pair{States::Win, States::Lose}));

TEST_F(GameStateTest, NothingEndsBeforePlay) {
    Begin();
    game->state(States::Win);
    game->state(States::Lose);
    EXPECT_EQ(game->state(), States::Home);
    // A refused change is not announced: the one event is still the first Home.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(GameStateTest, HomeEmptiesTheTrashAndPausesNothingThatNeverPlayed) {
    Begin();
    tw->Create("Spent", Find("Game/Trash")->transform());
    game->state(States::Playing);
    game->state(States::Home);
    tw->Step();
    EXPECT_EQ(Find("Game/Trash")->ChildCount(), 0);
    // No loop was started in this test, so such a line would mean that the change of state tried
    // to pause one anyway.
    EXPECT_FALSE(tw->LogContains("NOT LOOPING"));
}

TEST_F(GameStateTest, LoseAndWinPauseTheLoopingSounds) {
    Begin();
    game->state(States::Playing);
    OvBehaviour::OVMANAGER->soundManager->PlayEffect("FlamethrowerLoop", 0.5f, 1, true, "", 0.03f);
    ASSERT_EQ(Plays("FlamethrowerLoop"), 1);
    // The voice is looked up while it plays, so that the same one can be checked after the loss:
    // it is paused, not ended.
    es::VoiceId loop = OvBehaviour::OVMANAGER->soundManager->LoopVoice("FlamethrowerLoop");
    EXPECT_TRUE(audio.IsPlaying(loop));
    game->state(States::Lose);
    EXPECT_TRUE(audio.IsPaused(loop));
}

TEST_F(GameStateTest, LevelPlacedUnderGameIsReplacedByTheCatalogueLevel) {
    // Begin is not used here because it would run the first frame at once, and the extra level has
    // to be in place before that frame.
    LoadScene(SceneJson());
    game = OvBehaviour::GAME.Get();
    es::Ref<es::GameObject> placed = tw->Create("Placed", game->transform());
    placed->AddComponent<Map>();
    tw->Step();
    EXPECT_EQ(LevelName(), "Level0");
    EXPECT_FALSE(placed) << "destroyed at the end of the first frame";
}

TEST_F(GameStateTest, FeatureSwitchesHaveTheirFixedValues) {
    Begin();
    Game& g = *game;
    EXPECT_TRUE(g.AbNewBonuses());
    EXPECT_TRUE(g.AbBonusesAllMap());
    EXPECT_TRUE(g.AbUpgradedPowers());
    EXPECT_FALSE(g.AbUpgradeSteps());
    EXPECT_FALSE(g.AbPowerButton());
    EXPECT_FALSE(g.AbNewFX());
    EXPECT_FALSE(g.AbEnd2());
    EXPECT_FALSE(g.AbEnd());
}

} // namespace

namespace {

TEST(FeatureSwitchTest, ARunMayOverrideAnySwitchAndTheNextSetUpPutsTheFixedValuesBack) {
    Game game; // the switches read no state of the game
    test::GameTestState state;
    EXPECT_FALSE(game.AbEnd2());
    EXPECT_TRUE(game.AbUpgradedPowers());
    GameSetup(
        {.features = {{"AbEnd2", true}, {"AbUpgradedPowers", false}, {"AbEnd2", false}, {"AbNewFX", true}}});
    EXPECT_FALSE(game.AbEnd2()) << "the last override of a switch wins";
    EXPECT_FALSE(game.AbUpgradedPowers());
    EXPECT_TRUE(game.AbNewFX());
    EXPECT_TRUE(game.AbNewBonuses()) << "the others keep their fixed values";
    // An unknown name is logged and otherwise ignored.
    GameSetup({.features = {{"AbBogus", true}}});
    EXPECT_TRUE(es::Log::Contains("feature switch AbBogus does not exist"));
    // The set-up above named no real switch, and it also dropped the overrides of the one before
    // it: AbUpgradedPowers is on again and AbNewFX is off.
    for (size_t i = 0; i < FEATURE_SWITCHES.size(); ++i)
        EXPECT_EQ(FeatureSwitchOn(FeatureSwitch(i)), FEATURE_SWITCHES[i].fixed) << FEATURE_SWITCHES[i].name;
    // The switches are shared by the whole program, so the test ends with an empty set-up to leave
    // no override for later tests.
    GameSetup({});
}

} // namespace
