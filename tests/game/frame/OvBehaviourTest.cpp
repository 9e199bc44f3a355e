/*
 * Checks the behaviour shared by the game's components: the class-wide service slots, the module
 * registry, delayed callbacks, the quit notice, keyboard input and the screen scale. Most tests
 * build a small scene or a single object, advance the world with Step or StepSeconds, and then
 * look at a slot or a counter. The slots and the registry are static, so they outlive a single
 * object, and the fixture supplies empty ones for each test. Destruction and callbacks take effect
 * while the world steps, which is why checks on them follow a step.
 */
#include "engine/core/Check.h"
#include "engine/platform/ScreenKeyboard.h"
#include "game/characters/Player.h"
#include "game/frame/DataManager.h"
#include "game/frame/FacticeGame.h"
#include "game/frame/Game.h"
#include "game/frame/Module.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/Screen.h"
#include "game/frame/SingletonHandler.h"
#include "game/levels/Cam.h"
#include "game/services/OvManager.h"
#include "tests/game/frame/GameTest.h"

#include <vector>

using namespace Orvel;

namespace {

// A module that registers itself when it wakes, so adding the component to an active object is
// enough for SingletonHandler::Get to find it. A handler has to exist by then.
class TestModule : public Module {
public:
    bool cleanedUp = false;
    void Awake() override {
        // The override replaces the base version, so Module's own start has to be called
        // explicitly, here before the registration.
        Module::Awake();
        SingletonHandler::Add(this);
    }
    // The default of -7 tells a missing key apart from a stored 0 or 1.
    int Read(const std::string& name) { return GetInt(name, -7); }
    void Write(const std::string& name, int v) { SetInt(name, v); }
};

// Counts calls of the notice in a static, because the component itself is gone by the time the
// test reads the result.
class Cleaner : public OvBehaviour {
public:
    // Shared by the whole process, so a test sets it to 0 before counting.
    static inline int destroyedNotQuitting = 0;

protected:
    void OnDestroyNotQuitting() override { ++destroyedNotQuitting; }
};

class OvBehaviourTest : public test::GameTest {};

// The services alone, without Game's first frame stepping into Home.
std::string ServicesOnly(const std::string& extra) {
    // The comma before extra is written in any case, so extra must hold at least one JSON node.
    return R"({"roots": [{"name": "OvManager", "components": [{"type": "OvManager"}]}, )" + extra + "]}";
}

TEST_F(OvBehaviourTest, FirstCreationStepFillsEverySlotFromTheSceneRoots) {
    LoadScene();
    ASSERT_TRUE(OvBehaviour::OVMANAGER);
    EXPECT_EQ(OvBehaviour::OVMANAGER.Get(), Find("OvManager")->GetComponent<Ambit::OvManager>());
    EXPECT_EQ(OvBehaviour::GAME.Get(), Find("Game")->GetComponent<Game>());
    EXPECT_EQ(OvBehaviour::DATAMANAGER.Get(), Find("DataManager")->GetComponent<DataManager>());
    EXPECT_EQ(OvBehaviour::RESOURCESMANAGER.Get(),
              Find("ResourcesManager")->GetComponent<ResourcesManager>());
    EXPECT_EQ(OvBehaviour::PLAYER.Get(), Find("Player")->GetComponent<Player>());
    EXPECT_EQ(OvBehaviour::CAM.Get(), Find("Cam")->GetComponent<Cam>());

    // Wired: a later component does not search again, so a second Game is never picked up.
    Game* first = OvBehaviour::GAME.Get();
    // Created after the slots were filled; the Game slot must still hold the component from the
    // scene.
    tw->Create("Game2")->AddComponent<FacticeGame>();
    EXPECT_EQ(OvBehaviour::GAME.Get(), first);
    // The property and the slot read the same value.
    EXPECT_EQ(first->game(), first);
}

// Cam lies two levels below an inactive root, so the search has to enter inactive objects and go
// deeper than direct children.
TEST_F(OvBehaviourTest, ServiceUnderAnInactiveParentIsFound) {
    tw->LoadSceneJson(ServicesOnly(R"(
        {"name": "Hidden", "active": false, "children": [{"name": "Deep", "children": [
            {"name": "Cam", "components": [{"type": "Cam"}]}]}]},
        {"name": "Probe", "components": [{"type": "FacticeGame"}]})"));
    ASSERT_TRUE(OvBehaviour::CAM);
    EXPECT_EQ(OvBehaviour::CAM->gameObject()->name, "Cam");
    EXPECT_FALSE(OvBehaviour::GAME); // nothing of that kind in the scene: the slot stays empty
}

TEST_F(OvBehaviourTest, DestroyedServiceEmptiesItsSlotAndTheNextCreationRefillsIt) {
    LoadScene();
    es::Destroy(Find("Cam"));
    // The object is only marked by Destroy; after this step the slot must read as empty instead of
    // pointing at a dead component.
    tw->Step();
    EXPECT_FALSE(OvBehaviour::CAM);
    es::GameObject* again = tw->Create("Cam2");
    Cam* cam = again->AddComponent<Cam>(); // its own creation step searches and finds itself
    EXPECT_EQ(OvBehaviour::CAM.Get(), cam);
}

// Creating a component while no OvManager exists must not fail, and the empty result must not be
// final: adding the service later fills the slot.
TEST_F(OvBehaviourTest, ComponentCreatedBeforeTheServicesRootLeavesOvManagerEmpty) {
    tw->Create("Early")->AddComponent<FacticeGame>();
    EXPECT_FALSE(OvBehaviour::OVMANAGER);
    tw->Create("OvManager")->AddComponent<Ambit::OvManager>();
    EXPECT_TRUE(OvBehaviour::OVMANAGER);
}

// The duplicate is removed during the step, so Handler2 is looked up only after it. INSTANCE is
// checked on both sides of the step to show that the second handler neither takes over the slot
// nor clears it when it goes.
TEST_F(OvBehaviourTest, SecondHandlerDestroysItsObjectAndModulesStayWithTheFirst) {
    tw->LoadSceneJson(ServicesOnly(R"(
        {"name": "Handler1", "components": [{"type": "SingletonHandler"}]},
        {"name": "Handler2", "components": [{"type": "SingletonHandler"}]})"));
    SingletonHandler* first = Find("Handler1")->GetComponent<SingletonHandler>();
    EXPECT_EQ(SingletonHandler::INSTANCE.Get(), first);
    // The module sits on an object of its own; its Awake reaches the handler through the static
    // Add.
    auto* module = tw->Create("Skins")->AddComponent<TestModule>();
    tw->Step();
    EXPECT_EQ(Find("Handler2"), nullptr);
    EXPECT_EQ(SingletonHandler::INSTANCE.Get(), first);
    EXPECT_EQ(SingletonHandler::Get<TestModule>(), module);

    // Registering the same type twice and asking for a type never registered are caller errors.
    EXPECT_THROW(SingletonHandler::Add(module), es::CheckError);
    EXPECT_THROW(SingletonHandler::Get<Cam>(), es::CheckError);
    // The type is spelled out because it cannot be deduced from nullptr.
    SingletonHandler::Add<Cam>(nullptr); // a missing module is ignored
    // The expected text is the demangled C++ name, including the anonymous namespace, not the raw
    // typeid name.
    EXPECT_EQ(SingletonHandler::FullName(typeid(TestModule)), "(anonymous namespace)::TestModule");
}

// Reading a key that was never stored returns the caller's default, -7. The written value is then
// read straight from the preferences under the same key, which shows that the module adds nothing
// to the name.
TEST_F(OvBehaviourTest, ModuleReadsAndWritesTheStoreWithoutPrefix) {
    tw->LoadSceneJson(ServicesOnly(R"({"name": "Handler", "components": [{"type": "SingletonHandler"}]})"));
    auto* module = tw->Create("Skins")->AddComponent<TestModule>();
    EXPECT_EQ(module->Read("SKIN"), -7);
    module->Write("SKINRed", 1);
    EXPECT_EQ(es::Prefs::Get().GetInt("SKINRed"), 1);
}

// Two callbacks of 1 second run on different clocks. With the time scale at 0, 1.5 real seconds
// fire only the real-time one. At normal speed the other is still waiting after 0.9 seconds and
// fires by 1.1, so the frozen time did not count. Two more seconds show that neither repeats.
TEST_F(OvBehaviourTest, InvokeCallbackFollowsGameTimeOrRealTime) {
    auto* owner = tw->Create("Owner")->AddComponent<FacticeGame>();
    int scaled = 0, real = 0;
    owner->InvokeCallback(
        1, [&] { ++scaled; }, false);
    owner->InvokeCallback(
        1, [&] { ++real; }, true);
    es::Time::timeScale = 0;
    tw->StepSeconds(1.5f);
    EXPECT_EQ(scaled, 0) << "game time is frozen";
    EXPECT_EQ(real, 1);
    es::Time::timeScale = 1;
    tw->StepSeconds(0.9f);
    EXPECT_EQ(scaled, 0);
    tw->StepSeconds(0.2f);
    EXPECT_EQ(scaled, 1);
    tw->StepSeconds(2);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);
}

// A delay of 0 still waits for the next step, so the caller can finish its own work before the
// callback runs.
TEST_F(OvBehaviourTest, InvokeCallbackNeverRunsInTheFrameOfTheRequest) {
    auto* owner = tw->Create("Owner")->AddComponent<FacticeGame>();
    int calls = 0;
    owner->InvokeCallback(
        0, [&] { ++calls; }, false);
    EXPECT_EQ(calls, 0);
    tw->Step();
    EXPECT_EQ(calls, 1);
}

// Both callbacks would be due after 0.5 seconds, well inside the first 1-second run. Activating
// the object again must not revive its callback, which the second run checks. They share one
// counter, so either of them running fails the test.
TEST_F(OvBehaviourTest, InvokeCallbackIsDroppedWithItsOwner) {
    auto* destroyed = tw->Create("Destroyed")->AddComponent<FacticeGame>();
    auto* deactivated = tw->Create("Deactivated")->AddComponent<FacticeGame>();
    int calls = 0;
    destroyed->InvokeCallback(
        0.5f, [&] { ++calls; }, false);
    deactivated->InvokeCallback(
        0.5f, [&] { ++calls; }, false);
    es::Destroy(destroyed->gameObject());
    deactivated->gameObject()->SetActive(false);
    tw->StepSeconds(1);
    deactivated->gameObject()->SetActive(true);
    tw->StepSeconds(1);
    EXPECT_EQ(calls, 0);
}

// Object A is the control: an ordinary destroy raises the count to 1. B is still alive when the
// world quits, and the count must stay at 1.
TEST_F(OvBehaviourTest, QuitNoticeSkipsOnDestroyNotQuitting) {
    Cleaner::destroyedNotQuitting = 0;
    es::Destroy(tw->Create("A")->AddComponent<Cleaner>()->gameObject());
    tw->Step();
    EXPECT_EQ(Cleaner::destroyedNotQuitting, 1);
    tw->Create("B")->AddComponent<Cleaner>();
    tw->world.Quit();
    EXPECT_EQ(Cleaner::destroyedNotQuitting, 1);
}

TEST_F(OvBehaviourTest, KeyboardDeliversConfirmedTextOnceAndNothingOnCancel) {
    es::ScreenKeyboard keyboard;
    // The static pointer refers to a local object, so it has to be reset to null before the test
    // returns.
    Screen::keyboard = &keyboard;
    auto* owner = tw->Create("Owner")->AddComponent<FacticeGame>();
    std::vector<std::string> got;
    // "Pl" is the starting text; typing "ayer2" appends to it, giving "Player2". The three steps
    // after Return also leave room for a second delivery, which the comparison would catch.
    owner->OpenKeyboard([&](const std::string& t) { got.push_back(t); }, "Pl");
    keyboard.OnText("ayer2");
    tw->Step(3);
    EXPECT_TRUE(got.empty()) << "nothing while the keyboard is open";
    keyboard.OnKey("Return");
    tw->Step(3);
    EXPECT_EQ(got, std::vector<std::string>{"Player2"});

    // Escape and loss of focus both close the keyboard without a result. All callbacks append to
    // the same vector, so a size still at 1 proves that neither delivered.
    owner->OpenKeyboard([&](const std::string& t) { got.push_back(t); }, "x");
    keyboard.OnKey("Escape");
    tw->Step(3);
    owner->OpenKeyboard([&](const std::string& t) { got.push_back(t); }, "y");
    keyboard.OnFocusLost();
    tw->Step(3);
    EXPECT_EQ(got.size(), 1u);

    Screen::keyboard = nullptr; // headless: no keyboard, nothing happens
    owner->OpenKeyboard([&](const std::string& t) { got.push_back(t); }, "z");
    tw->Step(3);
    EXPECT_EQ(got.size(), 1u);
}

// Each scale is the screen size divided by the reference size: 624 / 1248 = 0.5 and 5376 / 2688 =
// 2. Using different ratios for the two axes catches a mix-up of width and height.
TEST_F(OvBehaviourTest, ScreenScaleIsOverTheReferenceCanvas) {
    GameSetup({.screenWidth = 624, .screenHeight = 5376});
    auto* owner = tw->Create("Owner")->AddComponent<FacticeGame>();
    EXPECT_FLOAT_EQ(owner->ScreenScaleW(), 0.5f);
    EXPECT_FLOAT_EQ(owner->ScreenScaleH(), 2.0f);
}

} // namespace
