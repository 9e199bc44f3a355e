// The floor button from its template, wired to the gate from its template: a boulder dropped on it
// presses it and opens the gate; a second boulder while it is down does nothing more; a springing
// button comes back up 4 s later and leaves the gate open, a plain one stays down. Nothing but a
// boulder presses it, apart from the water jet hitting the button itself.
#include "game/levels/ButtonActivable.h"
#include "engine/audio/AudioEngine.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "game/GameRegistration.h"
#include "game/frame/Game.h"
#include "game/levels/ActivableElement.h"
#include "game/levels/Map.h"
#include "game/powers/RockBoulder.h"
#include "game/powers/WaterJet.h"
#include "tests/game/common/FrameScene.h"
#include "tests/game/common/GameTestState.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvel;

namespace {

const std::string SCENE = test::FrameSceneJson(
    R"({"name": "Ground", "layer": "Decors", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]})");

class ButtonActivableTest : public ::testing::Test {
protected:
    test::GameTestState state;
    es::AudioEngine audio{{.headless = true}};
    es::TestWorld tw;
    es::Transform* level = nullptr;
    ButtonActivable* button = nullptr;
    es::Transform* door = nullptr;

    void SetUp() override {
        RegisterGameTypes();
        tw.LoadSceneJson(SCENE);
        level = tw.world.Find("Level")->transform();
        OvBehaviour::GAME->map(level->GetComponent<Map>());
        // A button at the origin wired to a gate 8 units further on.
        button = Spawn<ButtonActivable>("Elements/FloorButton", {0, 0, 0});
        auto* gate = Spawn<ActivableElement>("Elements/Gate", {0, 0, 8});
        ASSERT_TRUE(button && gate);
        button->activable = gate;
        door = gate->transform()->Find("Door");
        ASSERT_TRUE(door);
        tw.Step(2);
        audio.ClearRecord();
    }
    void TearDown() override { test::ExpectNoFailedCalls(); }

    template <class T> T* Spawn(const char* path, es::Vec3 at) {
        T* pf = es::Resources::LoadPrefab<T>(path);
        EXPECT_NE(pf, nullptr) << path;
        return pf ? es::Instantiate(pf, at, es::Q::identity, level) : nullptr;
    }
    void PressTwiceAndWait(bool springs);
    // A boulder let go just above the button.
    void DropBoulder() { Spawn<RockBoulder>("Powers/Boulder", {0, 1.5f, 0}); }
    int Played(const std::string& clip) const {
        int n = 0;
        for (auto& r : audio.Record())
            n += r.clip == clip;
        return n;
    }
};

// A boulder presses the button; a second one lands while it is down; 4.6 s after the first drop.
void ButtonActivableTest::PressTwiceAndWait(bool springs) {
    button->unactivable = springs;
    DropBoulder();
    tw.StepSeconds(0.5f);
    EXPECT_TRUE(button->activated());
    EXPECT_EQ(Played("ButtonPush"), 1);
    EXPECT_EQ(Played("GatesOpenFuturist"), 1);

    DropBoulder(); // lands on the first one and the button while it is down
    tw.StepSeconds(1.5f);
    EXPECT_EQ(Played("GatesOpenFuturist"), 1) << "the gate is operated once per press";
    EXPECT_GT(door->localPosition().y, 4.0f) << "the gate is open";

    tw.StepSeconds(2.6f); // over 4 s after the press
    EXPECT_GT(door->localPosition().y, 4.0f) << "the gate stays open";
    EXPECT_EQ(Played("GatesOpenFuturist"), 1);
}

TEST_F(ButtonActivableTest, ASpringingButtonComesBackUpFourSecondsAfterItsPressLeavingTheGateOpen) {
    PressTwiceAndWait(true);
    EXPECT_FALSE(button->activated());
    EXPECT_EQ(Played("ButtonPush"), 2);
}

TEST_F(ButtonActivableTest, APlainButtonStaysDown) {
    PressTwiceAndWait(false);
    EXPECT_TRUE(button->activated());
    EXPECT_EQ(Played("ButtonPush"), 1);
}

TEST_F(ButtonActivableTest, OnlyABoulderOrWaterOnTheButtonItselfPressesIt) {
    es::GameObject* crate = tw.Create("Crate", level);
    crate->transform()->position({0, 1.5f, 0});
    crate->AddComponent<es::Rigidbody>()->mass(50);
    crate->AddComponent<es::BoxCollider>();
    tw.StepSeconds(1.0f);
    EXPECT_FALSE(button->activated()) << "a crate landing on it";

    auto* jet = es::Instantiate(es::Resources::LoadPrefab<WaterJet>("Powers/WaterJet0"), level);
    ASSERT_TRUE(jet);
    jet->OnParticleHit(button->transform()->Find("Cap")->gameObject());
    EXPECT_FALSE(button->activated()) << "water on a part of it";
    jet->OnParticleHit(button->gameObject());
    EXPECT_TRUE(button->activated());
    EXPECT_EQ(Played("GatesOpenFuturist"), 1);
}

} // namespace
