/*
 * Checks effects, camera shake, jumps, time text and searches in the object tree. The fixture
 * writes a small effect template and loads a scene with a camera rig, then hands both to a fresh
 * FxManager. Effects and jumps run over time, so the tests step the clock to just before and just
 * after the moment a change is due. Objects that may be destroyed on the way are held through
 * es::Ref, which turns false when its object goes.
 */
#include "game/frame/FxManager.h"
#include "engine/camrig/NoisePerlin.h"
#include "engine/camrig/VirtualCamera.h"
#include "engine/content/Template.h"
#include "game/frame/FacticeGame.h"
#include "game/frame/OvFloatExtensions.h"
#include "game/frame/OvGameObjectExtensions.h"
#include "game/frame/Tools.h"
#include "game/levels/Cam.h"
#include "tests/game/frame/GameTest.h"

#include <algorithm>
#include <cmath>

using namespace Orvel;

namespace {

class FxManagerTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // An effect template: a root with a component of its own (as a particle system would be).
        WriteFile("Fx/Spark.prefab.json",
                  R"({"name": "Spark", "position": [0, 1, 0], "components": [{"type": "Shortcut"}]})");
        fx = es::Resources::LoadPrefab<es::GameObject>("Fx/Spark");
        // The camera rig: a brain on the real camera and one virtual camera with a noise channel.
        tw->LoadSceneJson(
            R"({"roots": [{"name": "Cam", "components": [{"type": "Cam", "ovCamera": {"ref": "Cam/Camera"}}],
            "children": [{"name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
                         {"name": "VCam", "components": [{"type": "VirtualCamera"},
                                                         {"type": "NoisePerlin", "amplitudeGain": 0}]}]}]})");
        // The rig is the newest root at this point. It must be fetched before the FxManager object
        // is created, which would take the last place.
        cam = tw->world.Roots().back()->GetComponent<Cam>();
        manager = tw->Create("FxManager")->AddComponent<FxManager>();
        tw->Step(); // the brain picks its live camera
        noise = cam->vcam->GetComponent<es::NoisePerlin>();
    }
    es::GameObject* fx = nullptr;
    Cam* cam = nullptr;
    // Its gain starts at 0 in the scene, so any other value seen in a test comes from a shake.
    es::NoisePerlin* noise = nullptr;
    FxManager* manager = nullptr;
};

TEST_F(FxManagerTest, DurationStripsTheEffectAndLeavesItsObjectUntilReset) {
    ASSERT_NE(fx, nullptr);
    es::Ref<es::GameObject> effect = manager->PlayFx(fx, es::Vec3(3, 0, 0), 2, 0);
    EXPECT_EQ(effect->Parent(), manager->gameObject());
    EXPECT_EQ(effect->transform()->position(), es::Vec3(3, 0, 0));
    // The two are the transform and the template's Shortcut.
    EXPECT_EQ(effect->Components().size(), 2u);
    tw->StepSeconds(1.9f);
    EXPECT_EQ(effect->Components().size(), 2u);
    // At 2.1 s the duration of 2 has just run out. The object itself survives and loses only its
    // components, so a reference to it stays valid until Reset.
    tw->StepSeconds(0.2f);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->Components().size(), 1u) << "only the transform is left";
    EXPECT_EQ(cam->shakeTimer(), 0) << "shakeCam 0 leaves the camera alone";

    es::Ref<es::GameObject> kept = manager->PlayFx(fx, es::Vec3(0), -1, 0);
    tw->StepSeconds(5);
    EXPECT_EQ(kept->Components().size(), 2u) << "no duration: the effect stays as it is";
    manager->Reset();
    // The references are checked a frame after Reset, when the destruction has taken effect.
    tw->Step();
    EXPECT_FALSE(effect);
    EXPECT_FALSE(kept);
}

TEST_F(FxManagerTest, ShakeCamShakesForOneSecondAtThatStrength) {
    manager->PlayFx(fx, es::Vec3(0), -1, 1);
    EXPECT_FLOAT_EQ(cam->shakeTimer(), 1);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1);
    tw->StepSeconds(0.9f);
    EXPECT_GT(cam->shakeTimer(), 0);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1);
    tw->StepSeconds(0.2f);
    // The timer goes down by whole frames and may end slightly under 0, so the check asks for at
    // most 0 and not for exactly 0.
    EXPECT_LE(cam->shakeTimer(), 0);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0) << "the shake ends after one second";
}

TEST_F(FxManagerTest, EachFormPlacesTheEffectAsItSays) {
    es::GameObject* parent = tw->Create("Parent");
    parent->transform()->position(es::Vec3(10, 0, 0));
    // A quarter turn about y takes forward from (0, 0, 1) to (1, 0, 0), the direction expected of
    // b and c.
    es::Quat turn = es::Q::Euler(es::Vec3(0, 90, 0));

    es::GameObject* a = manager->PlayFx(fx, parent->transform(), -1, 0);
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_NEAR(glm::distance(a->transform()->localPosition(), es::Vec3(0, 1, 0)), 0, 1e-5f)
        << "template's own";

    es::GameObject* b = manager->PlayFx(fx, es::Vec3(1, 2, 3), turn, -1, 0);
    EXPECT_EQ(b->Parent(), manager->gameObject());
    EXPECT_NEAR(glm::distance(b->transform()->forward(), es::Vec3(1, 0, 0)), 0, 1e-5f);

    // The position is taken relative to the parent: (0, 0, 2) under a parent at (10, 0, 0) lands
    // at (10, 0, 2).
    es::GameObject* c = manager->PlayFx(fx, parent->transform(), es::Vec3(0, 0, 2), turn, -1, 0);
    EXPECT_NEAR(glm::distance(c->transform()->position(), es::Vec3(10, 0, 2)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(c->transform()->forward(), es::Vec3(1, 0, 0)), 0, 1e-5f);
}

TEST_F(FxManagerTest, DoJumpFollowsTheArcAndCallsBackAtTheEnd) {
    // This component owns the coroutine, and its own object is the one that jumps.
    auto* runner = tw->Create("Runner")->AddComponent<FacticeGame>();
    es::GameObject* target = tw->Create("Target");
    target->transform()->position(es::Vec3(4, 0, 0));
    es::Transform* source = runner->transform();
    int called = 0;
    // The curve is 0 at both ends and 1 at t = 0.5. With height 2 and both ends at y 0, the top of
    // the jump is 2 units up, halfway along.
    auto arc = [](float t) { return std::sin(t * 3.14159265f); };
    runner->StartCoroutine(Tools::DoJump(source, target->transform(), 2, arc, 0.5f, [&] { ++called; }));
    float highest = 0;
    // The limit of 40 steps keeps the test from hanging if the callback never comes.
    for (int i = 0; i < 40 && !called; ++i) {
        es::Vec3 p = source->position();
        highest = std::max(highest, p.y);
        EXPECT_LE(p.y, 2.0f + 1e-4f) << "never above the arc's height over the line";
        tw->Step();
    }
    EXPECT_EQ(called, 1);
    // Frames may fall on either side of the exact top, so 1.9 of the 2 units is enough.
    EXPECT_GT(highest, 1.9f);
    EXPECT_GT(source->position().x, 3.5f);
    // The last placement happens at a t below 1, so the callback does not mean that the source
    // stands on its target. A caller that needs the exact end must set it.
    EXPECT_LT(source->position().x, 4.0f) << "no snap onto the end";
    tw->StepSeconds(1);
    EXPECT_EQ(called, 1);

    int zero = 0;
    // No step lies between the start and the check: StartCoroutine runs the routine at once up to
    // its first wait, and with duration 0 the callback already falls in that stretch.
    runner->StartCoroutine(Tools::DoJump(source, target->transform(), 2, arc, 0, [&] { ++zero; }));
    EXPECT_EQ(zero, 1) << "no duration: the callback at the first step";
}

TEST_F(FxManagerTest, DoJumpStopsWithoutCallbackWhenItsOwnerGoes) {
    auto* runner = tw->Create("Runner")->AddComponent<FacticeGame>();
    es::GameObject* target = tw->Create("Target");
    int called = 0;
    runner->StartCoroutine(
        Tools::DoJump(runner->transform(), target->transform(), 1, nullptr, 0.5f, [&] { ++called; }));
    tw->Step(5);
    // The jump is still under way here; had it finished, the count would already be 1. The
    // coroutine goes with the object that owns it, so code relying on the callback must not count
    // on it once that object is destroyed.
    es::Destroy(runner->gameObject());
    tw->StepSeconds(1);
    EXPECT_EQ(called, 0);
}

TEST(OvFloatExtensionsTest, ToStringTimeCutsFractionsOff) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded: 125.7 is 2 * 60 + 5, and 59.9 stays 00:59. There is no hours
    // field, so 6000.5 gives 100 minutes and the text grows by a digit.
    for (Case c : {Case{125.7f, "02:05"}, Case{59.9f, "00:59"}, Case{0, "00:00"}, Case{600, "10:00"},
                   Case{6000.5f, "100:00"}})
        EXPECT_EQ(OvFloatExtensions::ToStringTime(c.seconds), c.text) << c.seconds;
}

TEST_F(FxManagerTest, SceneObjectHelpers) {
    es::GameObject* root = tw->Create("Root");
    es::GameObject* a = tw->Create("A", root->transform());
    es::GameObject* deep = tw->Create("Gear", a->transform());
    es::GameObject* b = tw->Create("B", root->transform());
    // Both Gear objects lie at the same depth. The one under A is found because everything below A
    // is searched before B.
    tw->Create("Gear", b->transform());

    OvGameObjectExtensions::SetLayerRec(root, 9);
    for (es::GameObject* go : {root, a, deep, b})
        EXPECT_EQ(go->layer, 9);

    EXPECT_EQ(OvGameObjectExtensions::GetChild(root, "B"), b);
    EXPECT_EQ(OvGameObjectExtensions::GetChild(root, "Gear"), nullptr) << "direct children only";
    EXPECT_EQ(OvGameObjectExtensions::GetChildRec(root, "Gear"), deep)
        << "depth first, a child before its siblings";
    // The failed GetChild above left no log line; passing true as the last argument is what makes
    // the next miss write one.
    EXPECT_FALSE(tw->LogContains("do not have object"));
    EXPECT_EQ(OvGameObjectExtensions::GetChildRec(root, "Lever", true), nullptr);
    EXPECT_TRUE(tw->LogContains("Root do not have object Lever"));
}

} // namespace
