/*
 * Runs a small world with one real camera and several virtual ones, and checks which virtual
 * camera the brain picks and what the real camera then shows. Tests change priorities, enabled
 * flags or targets, step the world, and read the result from the main camera's transform and field
 * of view. Nothing is visible before a step, so each change is followed by one. Where blending is
 * not the subject, the default blend is set to 0 so that a switch is finished within a single
 * step.
 */
#include "engine/camrig/CameraBrain.h"
#include "engine/camrig/NoisePerlin.h"
#include "engine/camrig/VirtualCamera.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace es;

namespace {

// The main camera object with its Camera and CameraBrain, in a world of its own. The pointers do
// not own anything and are of use only while the Rig lives.
struct Rig {
    TestWorld tw;
    GameObject* cameraObject = nullptr;
    CameraBrain* brain = nullptr;
    Camera* camera = nullptr;

    Rig() {
        cameraObject = tw.Create("Main Camera");
        camera = cameraObject->AddComponent<Camera>();
        brain = cameraObject->AddComponent<CameraBrain>();
    }
    // Puts each virtual camera on a new object, so its position can be set without moving the
    // others.
    VirtualCamera* Add(const std::string& name, int priority, Vec3 position, float fov = 60,
                       bool enabled = true) {
        GameObject* go = tw.Create(name);
        go->transform()->position(position);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        v->enabled(enabled);
        return v;
    }
    // Reads the real camera, not a virtual one, so blends, damping and noise are included.
    Vec3 Shown() const { return cameraObject->transform()->position(); }
};

} // namespace

TEST(CameraRig, BlendsToAHigherPriorityCameraAndBackWhenItIsDisabled) {
    Rig r;
    VirtualCamera* low = r.Add("Overview", 10, {0, 0, 0}, 60);
    VirtualCamera* high = r.Add("Closeup", 20, {10, 0, 0}, 40, false);
    r.tw.Step(1);
    EXPECT_EQ(r.brain->GetLiveCamera(), low);
    EXPECT_FALSE(r.brain->IsBlending()) << "the first camera is shown at once";
    EXPECT_EQ(r.Shown(), Vec3(0, 0, 0));

    high->enabled(true);
    // Halfway, x should be near (0 + 10) / 2 = 5 and the field of view near (60 + 40) / 2 = 50.
    // The tolerances absorb a step more or less.
    r.tw.StepSeconds(0.5f); // half the default 1 s blend
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), high);
    EXPECT_TRUE(r.brain->IsBlending());
    EXPECT_NEAR(r.Shown().x, 5.0f, 0.5f) << "ease in-out is halfway at half time";
    EXPECT_NEAR(r.camera->fieldOfView, 50.0f, 1.0f);
    r.tw.StepSeconds(0.25f);
    EXPECT_GT(r.Shown().x, 7.0f);
    EXPECT_LT(r.Shown().x, 10.0f);

    // This makes 0.5 + 0.25 + 0.3 = 1.05 s, just past the 1 s blend, so the values must now be the
    // target's own and are compared without a wide tolerance.
    r.tw.StepSeconds(0.3f);
    EXPECT_FALSE(r.brain->IsBlending());
    EXPECT_FLOAT_EQ(r.Shown().x, 10.0f);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(r.brain->outputFieldOfView, 40.0f);

    // The lower camera counts as live at once, while the picture still travels back from x = 10 to
    // 0. The two waits add up to 1.1 s, again just past the blend.
    high->enabled(false);
    r.tw.StepSeconds(0.5f);
    EXPECT_EQ(r.brain->GetLiveCamera(), low);
    EXPECT_TRUE(r.brain->IsBlending());
    EXPECT_NEAR(r.Shown().x, 5.0f, 0.5f);
    r.tw.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(r.Shown().x, 0.0f);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView, 60.0f);

    // A zero blend cuts.
    r.brain->defaultBlend = 0;
    high->enabled(true);
    r.tw.Step(1);
    EXPECT_FALSE(r.brain->IsBlending());
    EXPECT_FLOAT_EQ(r.Shown().x, 10.0f);
}

TEST(CameraRig, TiesGoToTheMostRecentlyEnabled) {
    Rig r;
    r.brain->defaultBlend = 0;
    VirtualCamera* a = r.Add("A", 10, {1, 0, 0});
    VirtualCamera* b = r.Add("B", 10, {2, 0, 0});
    r.tw.Step(1);
    EXPECT_EQ(r.brain->GetLiveCamera(), b);
    // Turning A off and on again makes it the newest of the two at priority 10, although B was
    // added later.
    a->enabled(false);
    a->enabled(true);
    r.tw.Step(1);
    EXPECT_EQ(r.brain->GetLiveCamera(), a);
    EXPECT_FLOAT_EQ(r.Shown().x, 1.0f);
    // B wins the tie back without being switched off and on.
    b->Prioritize();
    r.tw.Step(1);
    EXPECT_EQ(r.brain->GetLiveCamera(), b);
    // A camera on an inactive object is never live, whatever its priority.
    VirtualCamera* c = r.Add("C", 99, {3, 0, 0});
    c->gameObject()->SetActive(false);
    r.tw.Step(1);
    EXPECT_EQ(r.brain->GetLiveCamera(), b);
    c->gameObject()->SetActive(true);
    r.tw.Step(1);
    EXPECT_EQ(r.brain->GetLiveCamera(), c);
}

TEST(CameraRig, FollowsAndLooksAtItsTargets) {
    Rig r;
    r.brain->defaultBlend = 0;
    GameObject* player = r.tw.Create("Player");
    VirtualCamera* v = r.Add("Follow", 10, {0, 0, 0});
    v->follow = player->transform();
    v->lookAt = player->transform();
    v->followOffset = {0, 4, -8};
    v->positionDamping = {0, 0, 0};
    v->rotationDamping = 0;
    r.tw.Step(1);
    // The player stands at the origin, so the wanted position is the offset itself. From there the
    // player lies along (0, -4, 8), and a dot product of 1 between unit vectors means the camera
    // faces exactly that way.
    EXPECT_NEAR(Distance(r.Shown(), Vec3(0, 4, -8)), 0.0f, 1e-4f);
    Vec3 toPlayer = Normalized(Vec3(0, -4, 8));
    EXPECT_NEAR(glm::dot(r.cameraObject->transform()->forward(), toPlayer), 1.0f, 1e-4f);

    // The offset turns with the player's heading.
    player->transform()->rotation(Q::Euler(0, 90, 0));
    // A yaw of 90 degrees turns +z into +x, so 8 behind the player changes from z = -8 to x = -8
    // and the height stays 4.
    r.tw.Step(1);
    EXPECT_NEAR(Distance(r.Shown(), Vec3(-8, 4, 0)), 0.0f, 1e-3f);

    // With damping the camera closes 99% of a jump within the damping time, not at once.
    v->bindingMode = BindingMode::WorldSpace;
    // The player is still turned, so world binding moves the wanted position from (-8, 4, 0) back
    // to (0, 4, -8), and damping already applies to that move. The start is therefore read after
    // the step and not assumed.
    v->positionDamping = {0.5f, 0.5f, 0.5f};
    r.tw.Step(1);
    Vec3 start = r.Shown();
    player->transform()->position({10, 0, 0});
    r.tw.Step(1);
    Vec3 wanted(10, 4, -8);
    // After a single step more than half of the gap must remain. Without damping it would be zero.
    EXPECT_GT(Distance(r.Shown(), wanted), 0.5f * Distance(start, wanted));
    r.tw.StepSeconds(0.5f);
    // One damping time later about 1% of the gap may be left; 0.011 adds a little slack.
    EXPECT_LT(Distance(r.Shown(), wanted), 0.011f * Distance(start, wanted));
}

TEST(CameraRig, NoiseShakesWithinTheProfileAndGainZeroIsStill) {
    for (float gain : {0.0f, 1.0f}) {
        Rig r;
        // A fixed seed makes the shake repeatable from run to run.
        Random::InitState(99);
        VirtualCamera* v = r.Add("Shaky", 10, {0, 0, 0});
        auto* noise = v->gameObject()->AddComponent<NoisePerlin>();
        NoiseLayer a, b;
        a.positionAmplitude = {0.3f, 0.2f, 0};
        a.positionFrequency = {1.5f, 2, 1};
        b.positionAmplitude = {0.1f, 0, 0};
        b.positionFrequency = {7, 1, 1};
        b.rotationAmplitude = {0, 2, 0};
        b.rotationFrequency = {1, 3, 1};
        noise->profile.layers = {a, b};
        noise->amplitudeGain = gain;
        Vec3 most(0);
        float mostTurn = 0;
        for (int i = 0; i < 300; ++i) {
            r.tw.Step(1);
            // Keeps the largest offset per axis over the 300 steps, since one step alone could
            // catch the noise near zero.
            most = glm::max(most, glm::abs(r.Shown()));
            mostTurn = std::max(mostTurn, Q::Angle(r.cameraObject->transform()->rotation(), Q::identity));
        }
        if (gain == 0) {
            EXPECT_EQ(most, Vec3(0)) << "gain 0 leaves the camera still";
            EXPECT_EQ(mostTurn, 0.0f);
        } else {
            EXPECT_GT(most.x, 0.05f) << "it shakes";
            EXPECT_GT(most.y, 0.02f);
            // The layers add up, so the bound on x is 0.3 + 0.1 = 0.4. On y only the first layer
            // moves the camera, by at most 0.2, and on z neither does. The turn comes from the
            // second layer alone, at most 2 degrees about y.
            EXPECT_LE(most.x, 0.4f + 1e-4f);
            EXPECT_LE(most.y, 0.2f + 1e-4f);
            EXPECT_LE(most.z, 1e-4f);
            EXPECT_GT(mostTurn, 0.1f);
            EXPECT_LE(mostTurn, 2.0f + 1e-3f);
        }
        EXPECT_EQ(v->transform()->position(), Vec3(0))
            << "the shake is not written back to the virtual camera";
    }
}

TEST(CameraRig, LoadsFromContent) {
    TestWorld tw;
    tw.LoadSceneJson(R"({"roots": [
        {"name": "Player", "position": [0, 0, 5]},
        {"name": "Main Camera", "components": [{"type": "CameraBrain", "defaultBlend": 0}]},
        {"name": "Chase", "components": [
            {"type": "VirtualCamera", "priority": 15, "follow": {"ref": "Player"}, "lookAt": {"ref": "Player"},
             "followOffset": [0, 2, -6], "bindingMode": "WorldSpace", "positionDamping": [0, 0, 0],
             "rotationDamping": 0, "fieldOfView": 50},
            {"type": "NoisePerlin", "amplitudeGain": 0,
             "profile": {"layers": [{"positionAmplitude": [1, 1, 1], "positionFrequency": [1, 1, 1]}]}}]}
    ]})");
    auto* brain = tw.world.Find("Main Camera")->GetComponent<CameraBrain>();
    auto* chase = tw.world.Find("Chase")->GetComponent<VirtualCamera>();
    // These must be fatal, because the lines below dereference both pointers.
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(chase, nullptr);
    EXPECT_EQ(chase->follow.Get(), tw.world.Find("Player")->transform());
    EXPECT_EQ(chase->bindingMode, BindingMode::WorldSpace);
    EXPECT_EQ(chase->GetComponent<NoisePerlin>()->profile.layers.size(), 1u);
    tw.Step(1);
    EXPECT_EQ(brain->GetLiveCamera(), chase);
    // Player (0, 0, 5) plus offset (0, 2, -6) gives (0, 2, -1). The noise layer has amplitude 1
    // but its gain is 0, so it must not disturb this.
    EXPECT_NEAR(Distance(brain->transform()->position(), Vec3(0, 2, -1)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(brain->outputFieldOfView, 50);
}
