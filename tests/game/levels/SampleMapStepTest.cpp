/*
 * Drives a hand-built level of two steps through injected input: a click removes the current
 * step's target so that the level moves on, while the W key completes both steps and wins. The
 * tests call Build first, then enter play, inject a press and run frames until its effect can be
 * seen.
 */
#include "game/levels/SampleMapStep.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/Player.h"
#include "game/frame/Game.h"
#include "game/levels/Step.h"
#include "game/levels/StepSystem.h"
#include "tests/game/frame/GameTest.h"

using namespace Orvel;
using States = Game::States;

namespace {

class SampleMapStepTest : public test::GameTest {
protected:
    void Build() {
        LoadScene();
        tw->Step(); // Home
        game = OvBehaviour::GAME.Get();
        es::GameObject* root = tw->Create("Trial");
        root->SetActive(false); // built whole before it wakes, as a template would be
        es::GameObject* steps = tw->Create("Steps", root->transform());
        steps->AddComponent<StepSystem>()->delayBetweenSteps = 0.5f;
        for (int i = 0; i < 2; ++i) {
            es::GameObject* s = tw->Create("Step" + std::to_string(i), steps->transform());
            // The steps stand 10 apart along z, so the second landing point is at z = 10, where
            // the click test expects the player.
            s->transform()->position({0, 0, 10.0f * i});
            tw->Create("Landing", s->transform());
            es::GameObject* target = tw->Create("Target", s->transform());
            target->AddComponent<es::MeshRenderer>()->primitive = "Box";
            s->AddComponent<Step>();
        }
        // The step system is not assigned here: the component has to find it itself, and the tests
        // reach the steps through it.
        sample = root->AddComponent<SampleMapStep>();
        root->SetActive(true);
        tw->Step();
    }
    // Injects a whole press, down then up, but runs no frame; the caller has to step the world
    // afterwards.
    void Key(const char* key) {
        es::RawInputEvent e;
        e.kind = es::RawInputEvent::Kind::KeyDown;
        e.key = key;
        tw->world.Service<es::Input>().Inject(e);
        e.kind = es::RawInputEvent::Kind::KeyUp;
        tw->world.Service<es::Input>().Inject(e);
    }
    void Click() {
        es::RawInputEvent e;
        e.kind = es::RawInputEvent::Kind::PointerDown;
        e.x = 600;
        e.y = 1300;
        tw->world.Service<es::Input>().Inject(e);
        e.kind = es::RawInputEvent::Kind::PointerUp;
        tw->world.Service<es::Input>().Inject(e);
    }
    Game* game = nullptr;
    SampleMapStep* sample = nullptr;
};

TEST_F(SampleMapStepTest, AClickRemovesTheStepsFirstEnemyAndTheLevelMovesOn) {
    Build();
    game->state(States::Playing);
    // The step is started directly, and no frame runs before the colour check, so the target must
    // turn red within this call.
    sample->stepSystem->actualStep->Activate();
    // Kept in a local because actualStep moves on to Step1 later, while the checks after the click
    // still concern the first step.
    es::Transform* step0 = sample->stepSystem->actualStep->transform();
    es::Color c = step0->Find("Target")->GetComponent<es::MeshRenderer>()->material()->color();
    EXPECT_EQ(c, es::Color::Red()) << "a started step turns red";
    Click();
    tw->Step(2);
    EXPECT_EQ(step0->childCount(), 1) << "only the landing point is left";
    // Outlasts the 0.5 s delay between steps; the second wait below leaves time for the hop.
    tw->StepSeconds(0.6f);
    EXPECT_EQ(sample->stepSystem->actualStep->name(), "Step1");
    tw->StepSeconds(0.6f);
    EXPECT_NEAR(OvBehaviour::PLAYER->transform()->position().z, 10, 0.01f)
        << "the player hopped onto the landing point";
}

TEST_F(SampleMapStepTest, WCompletesEveryStepAndWins) {
    Build();
    game->state(States::Playing);
    Key("w");
    tw->Step(2);
    for (Step* s : sample->stepSystem->GetSteps())
        EXPECT_TRUE(s->isCompleted);
    tw->StepSeconds(2);
    EXPECT_EQ(game->state(), States::Win);
}

} // namespace
