/*
 * Tests how a level walks through its steps: a completed step gives way to the next after a set
 * delay, and the last one raises a single end event, provided the game is in play. Build makes the
 * steps and hooks their events to a shared log, Clear completes a step by removing its blocker,
 * and the tests then compare the log and the current step at chosen times.
 */
#include "game/levels/StepSystem.h"
#include "engine/core/Time.h"
#include "game/frame/Game.h"
#include "game/levels/Step.h"
#include "tests/game/frame/GameTest.h"

#include <string>
#include <vector>

using namespace Orvel;
using States = Game::States;

namespace {

// A step system of its own beside the level: each step has its landing point and one blocker;
// a step is complete once its blocker is gone.
class StepSystemTest : public test::GameTest {
protected:
    // An empty list gives each step a blocker; otherwise it needs an entry for each step. With
    // {true, false, true} Step1 has its landing point alone, so its child count of 1 is below 2
    // and it is complete from the start.
    void Build(int steps, float delay, std::vector<bool> blocked = {}) {
        LoadScene();
        tw->Step(); // Home
        game = OvBehaviour::GAME.Get();
        es::GameObject* root = tw->Create("Steps");
        system = root->AddComponent<StepSystem>();
        system->delayBetweenSteps = delay;
        for (int i = 0; i < steps; ++i) {
            es::GameObject* s = tw->Create("Step" + std::to_string(i), root->transform());
            tw->Create("Landing", s->transform());
            if (blocked.empty() || blocked[i]) tw->Create("Blocker", s->transform());
            Step* step = s->AddComponent<Step>();
            es::Ref<Step> ref(step);
            step->SetCondition([ref] { return ref->transform()->childCount() < 2; });
            step->onStepTransition.AddListener(
                [this, i] { log.push_back("transition" + std::to_string(i)); });
        }
        system->Awake(); // the first step, now that the steps exist
        system->onAllStepsComplete.AddListener([this] { log.push_back("end@" + Seconds()); });
        tw->Step();
    }
    // Takes the child count from 2 to 1, which meets the step's condition. Call it only for a step
    // built with a blocker, as the result of Find is used unchecked.
    void Clear(int step) {
        es::Transform* blocker = system->transform()->GetChild(step)->Find("Blocker");
        es::Destroy(blocker->gameObject());
    }
    // Adds a half before truncating, which rounds to the nearest second: 3.2 gives 3 and 3.6 gives
    // 4.
    std::string Seconds() const { return std::to_string(static_cast<int>(es::Time::time + 0.5)); }

    Game* game = nullptr;
    StepSystem* system = nullptr;
    std::vector<std::string> log;
};

TEST_F(StepSystemTest, ThreeStepsMoveOnAfterTheDelayAndEndOnce) {
    Build(3, 1);
    game->state(States::Playing);
    double start = es::Time::time;
    Clear(0);
    tw->StepSeconds(0.9f);
    EXPECT_TRUE(log.empty()) << "one second between a step's completion and the next";
    tw->StepSeconds(0.2f);
    // Step0 has no entry: taking up the first step is not a transition.
    EXPECT_EQ(log, std::vector<std::string>{"transition1"});
    EXPECT_EQ(system->actualStep->name(), "Step1");
    Clear(1);
    tw->StepSeconds(1.1f);
    EXPECT_EQ(system->actualStep->name(), "Step2");
    Clear(2);
    // The last step waits out the delay too. It was cleared about 2.2 s after the start, so at 3.1
    // s the end is still to come.
    tw->StepSeconds(0.9f);
    EXPECT_EQ(log.size(), 2u);
    tw->StepSeconds(3);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back(), "end@" + std::to_string(static_cast<int>(start + 3 + 0.5)));
    system->CompleteAllSteps();
    tw->StepSeconds(2);
    EXPECT_EQ(log.size(), 3u) << "the end is raised once";
}

TEST_F(StepSystemTest, AStepCompleteBeforeItsTurnStillMovesTheLevelOn) {
    Build(3, 1, {true, false, true});
    game->state(States::Playing);
    EXPECT_TRUE(system->GetStep(1)->isCompleted);
    Clear(0);
    // Step1's completion is already past and will not be raised again, so the system has to notice
    // it when the turn comes. The step still takes its own second before Step2.
    tw->StepSeconds(1.1f);
    EXPECT_EQ(system->actualStep->name(), "Step1");
    tw->StepSeconds(1.1f);
    EXPECT_EQ(system->actualStep->name(), "Step2");
}

TEST_F(StepSystemTest, TheLastStepCompletingOutsidePlayRaisesNothing) {
    Build(1, 0.5f);
    game->state(States::Playing);
    game->state(States::Lose);
    // The step still completes after the loss, but the end event is held back because the game is
    // no longer in play.
    Clear(0);
    tw->StepSeconds(2);
    EXPECT_TRUE(system->actualStep->isCompleted);
    EXPECT_TRUE(log.empty());
}

TEST_F(StepSystemTest, LookupsAndTheCompletionLatch) {
    Build(2, 1);
    EXPECT_EQ(system->GetStep(-1), nullptr);
    EXPECT_EQ(system->GetStep(2), nullptr);
    ASSERT_NE(system->GetStep(1), nullptr);
    int completions = 0;
    Step* step = system->GetStep(1);
    step->onStepComplete.AddListener([&] { ++completions; });
    // Complete works while the blocker is still there, so the latch is in the step and not in its
    // condition.
    step->Complete();
    step->Complete();
    EXPECT_EQ(completions, 1);
}

} // namespace
