/*
 * Runs an Animator on small clips and one controller written to a scratch folder, and checks its
 * states, the posed transforms and the key-frame events. The fixture builds Hero/Rig/Body/Arm with
 * the Animator on Rig and the receiver on Hero, so clip paths start below Rig while events have to
 * travel up. Tests set parameters or call Play, step the world, and then read the result. The
 * scratch folder has the same path throughout a process, so the resource cache is cleared around
 * the tests to keep one test's assets out of the next.
 */
#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace es;

namespace {

// Counts the key-frame events that reach it.
class EventReceiver : public Behaviour {
public:
    int shots = 0, steps = 0;
    void KeyShoot() { ++shots; }
    void Footstep() { ++steps; }
    // The clips name their events by these strings, KeyShoot in Attack and Footstep in Idle, so a
    // name changed on one side only would leave its counter at zero.
    static void Reflect(Reflector<EventReceiver>& r) {
        r.Message("KeyShoot", &EventReceiver::KeyShoot);
        r.Message("Footstep", &EventReceiver::Footstep);
    }
};

// A clip with a single key, which holds Body at (x, y, 0) for its whole length. Blending such
// clips gives the weighted sum of their points, so a test can read the blend weights from Body's
// position at any time.
std::string Corner(float x, float y) {
    return R"({"length": 1, "loop": true, "tracks": [{"path": "Body", "property": "position",
        "keys": [[0, )" +
           std::to_string(x) + ", " + std::to_string(y) + R"(, 0]]}]})";
}

// Clips and a controller written to a scratch resources folder.
struct Content {
    // The process id keeps test programs running side by side apart. Two Content objects in one
    // process would share the folder, and the first one destroyed would delete it for both.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("es_motion_anim_test_" + std::to_string(::getpid()));
    Content() {
        // Clears whatever an earlier process with the same id may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Anims");
        Write("Anims/Idle.anim.json", R"({"length": 1, "loop": true,
            "tracks": [{"path": "Body/Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}],
            "events": [{"time": 0.1, "name": "Footstep"}]})");
        // Linear keys from 0 to 2 over one second make Body's height twice the normalized time.
        // The clip does not loop, and its event sits exactly half way.
        Write("Anims/Attack.anim.json", R"({"length": 1, "interpolation": "linear",
            "tracks": [{"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]}],
            "events": [{"time": 0.5, "name": "KeyShoot"}]})");
        Write("Anims/BL.anim.json", Corner(-1, -1));
        Write("Anims/BR.anim.json", Corner(1, -1));
        Write("Anims/TL.anim.json", Corner(-1, 1));
        Write("Anims/TR.anim.json", Corner(1, 1));
        Write("Anims/Centre.anim.json", Corner(0, 0));
        // Attack returns to Idle by exit time alone, while Hurt has no way out. Move asks for
        // three conditions, but Grounded and Combo meet theirs by default, so raising Speed above
        // 0.5 is enough. Nothing leads to Strafe, which tests enter with Play. Of the two blend
        // trees only Strafe has a clip at the centre.
        Write("Hero.controller.json", R"({
          "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Hurt", "type": "trigger"},
                         {"name": "Speed", "type": "float"}, {"name": "MoveX", "type": "float"},
                         {"name": "MoveY", "type": "float"}, {"name": "Grounded", "type": "bool", "default": true},
                         {"name": "Combo", "type": "int", "default": 2}],
          "defaultState": "Idle",
          "states": [
            {"name": "Idle", "clip": "Anims/Idle"},
            {"name": "Attack", "clip": "Anims/Attack"},
            {"name": "Hurt", "clip": "Anims/Idle", "speed": 2},
            {"name": "Move", "blendTree": {"type": "freeformCartesian2D", "parameterX": "MoveX", "parameterY": "MoveY",
              "children": [{"clip": "Anims/BL", "position": [-1, -1]}, {"clip": "Anims/BR", "position": [1, -1]},
                           {"clip": "Anims/TL", "position": [-1, 1]}, {"clip": "Anims/TR", "position": [1, 1]}]}},
            {"name": "Strafe", "blendTree": {"type": "simpleDirectional2D", "parameterX": "MoveX", "parameterY": "MoveY",
              "children": [{"clip": "Anims/Centre", "position": [0, 0]}, {"clip": "Anims/BR", "position": [1, -1]},
                           {"clip": "Anims/TR", "position": [1, 1]}, {"clip": "Anims/TL", "position": [-1, 1]}]}}],
          "transitions": [
            {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
            {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1},
            {"from": "Any State", "to": "Hurt", "conditions": [{"parameter": "Hurt", "mode": "If"}],
             "canTransitionToSelf": false},
            {"from": "Idle", "to": "Move", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5},
                                                          {"parameter": "Grounded", "mode": "If"},
                                                          {"parameter": "Combo", "mode": "Equals", "threshold": 2}]}]
        })");
    }
    ~Content() { std::filesystem::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

struct AnimatorFixture : ::testing::Test {
    // Declared before the world so that the files exist when the world gets their folder. Members
    // are destroyed in reverse, so the world is gone before the folder is deleted.
    Content content;
    TestWorld tw{content.root.string()};
    GameObject* hero = nullptr;
    GameObject* rig = nullptr;
    Transform* body = nullptr;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
    EventReceiver* receiver = nullptr;

    void SetUp() override {
        RegisterComponent<EventReceiver, Behaviour>("EventReceiver");
        Resources::ClearCache();
        hero = tw.Create("Hero");
        receiver = hero->AddComponent<EventReceiver>();
        rig = tw.Create("Rig", hero->transform());
        body = tw.Create("Body", rig->transform())->transform();
        arm = tw.Create("Arm", body)->transform();
        animator = rig->AddComponent<Animator>();
        animator->controller = Resources::Load<AnimatorController>("Hero");
        ASSERT_NE(animator->controller, nullptr);
    }
    void TearDown() override { Resources::ClearCache(); }
};

} // namespace

// KeyShoot lies at 0.5 s, so the checks at about 0.45 s and 0.55 s stand on either side of it. At
// the first one Body should be about 0.9 high.
TEST_F(AnimatorFixture, TriggerMovesToItsStateAndTheKeyFrameEventCallsTheMemberOnce) {
    tw.Step(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Attack");
    tw.Step(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
    tw.StepSeconds(0.45f);
    EXPECT_EQ(receiver->shots, 0);
    EXPECT_NEAR(body->localPosition().y, 2 * animator->GetCurrentStateNormalizedTime(), 1e-4f);
    tw.StepSeconds(0.1f);
    EXPECT_EQ(receiver->shots, 1); // sent upwards from the rig to the hero
    // The waits add up to 1.15 s, beyond the one-second clip and its 0.1 s fade.
    tw.StepSeconds(0.6f);          // past the exit time: back to idle, trigger was used up
    EXPECT_TRUE(animator->IsInState("Idle"));
    // A trigger that was still set would start Attack again from Idle during this half second.
    tw.StepSeconds(0.5f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(receiver->shots, 1);
}

// Attack is left at about 0.3 s, before its event at 0.5 s. The wait that follows is long enough
// for the event to show up if the abandoned state were still firing.
TEST_F(AnimatorFixture, InterruptedStateFiresNoEvent) {
    animator->SetTrigger("Attack");
    tw.StepSeconds(0.3f);
    ASSERT_TRUE(animator->IsInState("Attack"));
    animator->SetTrigger("Hurt");
    tw.Step(1);
    EXPECT_TRUE(animator->IsInState("Hurt"));
    tw.StepSeconds(1.5f);
    EXPECT_TRUE(animator->IsInState("Hurt")); // no re-entry into itself
    EXPECT_EQ(receiver->shots, 0);

    // Faded out slowly: the old state plays on under the fade but fires nothing.
    animator->Play("Attack");
    // The fade starts at about 0.3 s and lasts 0.5 s, so Attack passes its 0.5 s event in the
    // middle of it. That makes the zero count below a real check of the fading state.
    tw.StepSeconds(0.3f);
    animator->CrossFade("Idle", 0.5f);
    tw.Step(1);
    EXPECT_TRUE(animator->IsInTransition());
    tw.StepSeconds(0.6f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(receiver->shots, 0);
}

// One 0.3 s step carries the clip from 0.9 round to 0.2, so the event at 0.1 is found only by
// looking past the wrap. Two laps entered means two footsteps.
TEST_F(AnimatorFixture, LoopingEventsFireOnceEachLapAcrossTheWrap) {
    for (int i = 0; i < 4; ++i)
        tw.world.Step(0.3f); // 0.3 0.6 0.9 1.2: the second 0.1 mark is crossed at the wrap
    EXPECT_EQ(receiver->steps, 2);
    // Half way through the loop the arm is half way round.
    tw.world.Step(0.3f); // 1.5
    // At 1.5 s the second lap is at 0.5, midway between the keys at 0 and 90 degrees.
    EXPECT_LT(Q::Angle(arm->localRotation(), Q::Euler(0, 45, 0)), 0.01f);
}

// No step runs here: parameters and their defaults can be read as soon as the controller is
// assigned. An unknown name reads as 0, and a known name used with the wrong type gets a message
// of its own.
TEST_F(AnimatorFixture, UnknownParameterIsLoggedOnceAndIgnored) {
    animator->SetFloat("Nope", 1);
    animator->SetFloat("Nope", 2);
    animator->SetBool("Speed", true); // wrong type
    EXPECT_EQ(tw.LogCount("\"Nope\""), 1);
    EXPECT_EQ(tw.LogCount("\"Speed\" is a float"), 1);
    EXPECT_EQ(animator->GetFloat("Nope"), 0);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_EQ(animator->GetInteger("Combo"), 2);
}

// Sixty calls of 1/60 s make one second, a little over three damping times. The value must come
// close to 1 without reaching or passing it. The time step is an argument, so the world need not
// run.
TEST_F(AnimatorFixture, DampedFloatApproachesItsTargetMonotonically) {
    float last = animator->GetFloat("Speed");
    for (int i = 0; i < 60; ++i) {
        animator->SetFloat("Speed", 1, 0.3f, 1.0f / 60);
        float v = animator->GetFloat("Speed");
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1);
        last = v;
    }
    EXPECT_GT(last, 0.95f);
    EXPECT_LT(last, 1);
}

TEST_F(AnimatorFixture, BlendTreeAtACornerPlaysOnlyThatCornersClip) {
    animator->SetFloat("MoveX", 1);
    animator->SetFloat("MoveY", 1);
    animator->SetFloat("Speed", 1);
    tw.Step(2);
    ASSERT_TRUE(animator->IsInState("Move"));
    // Compared exactly, because at a clip's own position the other three must have no weight at
    // all, not just a small one.
    EXPECT_EQ(body->localPosition(), Vec3(1, 1, 0));
    animator->SetFloat("MoveX", -1);
    animator->SetFloat("MoveY", 1);
    tw.Step(1);
    EXPECT_EQ(body->localPosition(), Vec3(-1, 1, 0));
    animator->SetFloat("MoveX", 0);
    animator->SetFloat("MoveY", 0);
    tw.Step(1);
    EXPECT_NEAR(Distance(body->localPosition(), Vec3(0)), 0, 1e-5f); // all four, evenly

    animator->Play("Strafe");
    animator->SetFloat("MoveX", 1);
    animator->SetFloat("MoveY", -1);
    tw.Step(1);
    EXPECT_EQ(body->localPosition(), Vec3(1, -1, 0));
    animator->SetFloat("MoveX", 0.5f);
    animator->SetFloat("MoveY", 0);
    tw.Step(1);
    // Half way from the centre towards between BR and TR: a quarter of each, half of the centre.
    EXPECT_NEAR(body->localPosition().x, 0.5f, 1e-5f);
    // In y the quarter shares of BR and TR cancel, -0.25 + 0.25, while in x they add up to 0.5.
    // The centre clip adds nothing to either.
    EXPECT_NEAR(body->localPosition().y, 0.0f, 1e-5f);
}

// A NaN or infinite blend position never reaches the blend trees: the setters keep the old value
// and say so with the object's path.
TEST_F(AnimatorFixture, NonFiniteFloatsAreRefusedAndTheBlendStaysWhereItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Both kinds of blend tree are tried, starting from (1, -1), where each has a clip and the
    // expected position is therefore exact.
    for (const char* state : {"Strafe", "Move"}) {
        animator->Play(state);
        animator->SetFloat("MoveX", 1);
        animator->SetFloat("MoveY", -1);
        tw.Step(1);
        // Emptied on each pass, so that Move cannot succeed on the messages Strafe left.
        Log::ClearLines();
        animator->SetFloat("MoveX", nan);
        // The damped overload is covered too: an infinite target would otherwise spoil the stored
        // value through the damping arithmetic.
        animator->SetFloat("MoveY", inf, 0.1f, 0.02f);
        tw.Step(1);
        EXPECT_EQ(animator->GetFloat("MoveX"), 1) << state;
        EXPECT_EQ(animator->GetFloat("MoveY"), -1) << state;
        EXPECT_EQ(body->localPosition(), Vec3(1, -1, 0)) << state;
        EXPECT_TRUE(tw.LogContains("Animator.MoveX on 'Hero/Rig' refused nan")) << state;
        EXPECT_TRUE(tw.LogContains("Animator.MoveY on 'Hero/Rig' refused inf")) << state;
    }
}

// A trigger set while the animator is disabled is kept, not lost: Idle holds for the whole second,
// and Attack starts on the first step after enabling.
TEST_F(AnimatorFixture, DisabledAnimatorHoldsAndSpeedScales) {
    tw.Step(1);
    animator->enabled(false);
    animator->SetTrigger("Attack");
    tw.StepSeconds(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->enabled(true);
    animator->speed = 2;
    tw.Step(1);
    ASSERT_TRUE(animator->IsInState("Attack"));
    // At speed 2 a quarter of a second plays 0.5 s of the clip, just enough to reach KeyShoot. At
    // normal speed it would get only half way there.
    tw.StepSeconds(0.25f);
    EXPECT_EQ(receiver->shots, 1);
}

TEST(AnimatorController, BadControllersAreContentErrors) {
    Content content;
    TestWorld tw(content.root.string());
    Resources::ClearCache();
    // Each case breaks one thing, and pointer is the JSON path the error must carry: an undeclared
    // condition parameter, a missing clip, an unknown target state, an undeclared blend parameter,
    // the mode If on a float, and an unknown default state.
    struct Case {
        const char* json;
        const char* pointer;
    } cases[] = {
        {R"({"states": [{"name": "A", "clip": "Anims/Idle"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Ghost", "mode": "If"}]}]})",
         "/transitions/0/conditions/0/parameter"},
        {R"({"states": [{"name": "A", "clip": "Anims/Missing"}]})", "/states/0/clip"},
        {R"({"states": [{"name": "A", "clip": "Anims/Idle"}], "transitions": [{"from": "A", "to": "B"}]})",
         "/transitions/0/to"},
        {R"({"parameters": [{"name": "X", "type": "float"}],
             "states": [{"name": "A", "blendTree": {"type": "freeformCartesian2D", "parameterX": "X",
                         "parameterY": "Y", "children": [{"clip": "Anims/Idle", "position": [0, 0]}]}}]})",
         "/states/0/blendTree/parameterY"},
        {R"({"parameters": [{"name": "X", "type": "float"}], "states": [{"name": "A", "clip": "Anims/Idle"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "X", "mode": "If"}]}]})",
         "/transitions/0/conditions/0/mode"},
        {R"({"states": [{"name": "A", "clip": "Anims/Idle"}], "defaultState": "B"})", "/defaultState"},
    };
    for (auto& c : cases) {
        try {
            // Parsing also resolves the clips, so the scratch folder and world must exist even
            // though the JSON is passed as text. Reaching the next line means nothing was thrown.
            AnimatorController::FromJson(c.json, "bad.controller.json");
            ADD_FAILURE() << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.jsonPath, c.pointer) << e.what();
        }
    }
    // The key times run backwards, from 0.5 to 0.2.
    EXPECT_THROW(AnimationClip::FromJson(R"({"tracks": [{"path": "", "property": "position",
        "keys": [[0.5, 0, 0, 0], [0.2, 1, 1, 1]]}]})",
                                         "bad.anim.json"),
                 ContentError);
    // A scene whose animator names a broken controller does not load.
    content.Write("Broken.controller.json", R"({"states": []})");
    // The controller has no states. The error must come out of the scene load itself, not wait for
    // the first step.
    EXPECT_THROW(
        tw.LoadSceneJson(R"({"roots": [{"components": [{"type": "Animator", "controller": "Broken"}]}]})"),
        ContentError);
    Resources::ClearCache();
}
