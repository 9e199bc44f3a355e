// The quality chosen from the device's memory, the shader-level mark, and the debug display with
// its quality button.
#include "game/quality/ManagerQualitySetting.h"
#include "engine/platform/Device.h"
#include "engine/platform/Quality.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameRegistration.h"
#include "game/frame/GameSetup.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OvManager.h"

#include <gtest/gtest.h>

#include "tests/game/common/GameTestState.h"

#include <memory>
#include <string>

using namespace Orvel;
using Quality = ManagerQualitySetting::Quality;

namespace {

// DEBUG is a bare token, so this text is not JSON until Load() puts true or false in its place.
// The label and the buttons are children of the component's own object, reached by path.
const char* const SCENE = R"({"roots": [
  {"name": "Services", "components": [{"type": "OvManager"}]},
  {"name": "QualitySetting", "components": [{"type": "ManagerQualitySetting", "Debug": DEBUG,
      "text": {"ref": "QualitySetting/Fps"}, "ChangeQualityButton": {"ref": "QualitySetting/Quality"},
      "ResetFpsButton": {"ref": "QualitySetting/Reset"}}],
   "children": [{"name": "Fps", "components": [{"type": "Text", "text": "untouched"}]},
                {"name": "Quality", "components": [{"type": "Button"}]},
                {"name": "Reset", "components": [{"type": "Button"}]}]}
]})";

class QualityTest : public ::testing::Test {
protected:
    // Device, engine level, shader mark and game setup are process-wide and would leak into the
    // next test. The world is dropped first; left to the member destructors, it would outlive
    // these resets.
    ~QualityTest() override {
        tw.reset();
        es::Device::SetCurrent({});
        es::Quality::SetLevel(es::QualityLevel::Medium);
        ManagerQualitySetting::goodShaderLvl = false;
        GameSetup({});
    }
    // The device is set before the scene loads, because the component picks its quality from it
    // during the load. The default shader level of 30 stays below the mark at 45. A further call
    // replaces the world, so a reference from an earlier call must not be used after it.
    ManagerQualitySetting& Load(int systemMB, int graphicsMB, bool debug = false, int shaderLevel = 30) {
        es::DeviceInfo device;
        device.systemMemoryMB = systemMB;
        device.graphicsMemoryMB = graphicsMB;
        device.shaderLevel = shaderLevel;
        es::Device::SetCurrent(device);
        tw = std::make_unique<es::TestWorld>();
        RegisterGameTypes();
        std::string scene = SCENE;
        scene.replace(scene.find("DEBUG"), 5, debug ? "true" : "false");
        tw->LoadSceneJson(scene);
        return *tw->world.FindObjectOfType<ManagerQualitySetting>(true);
    }

    test::GameTestState state;
    std::unique_ptr<es::TestWorld> tw;
};

TEST_F(QualityTest, MemoryChoosesTheQualityAndTheEnginePreset) {
    // Medium begins at a sum of 5002 and High at 10502: 3001 + 2000 = 5001 is still Low, 8501 +
    // 2001 = 10502 is High. A reported -1 adds 0, so 10501 with -1 is the last Medium sum.
    struct Case {
        int systemMB, graphicsMB;
        Quality expected;
    } cases[] = {
        {3072, 2048, Quality::Medium}, // 5120
        {5001, -1, Quality::Low},      // a driver that reports nothing counts 0
        {3001, 2000, Quality::Low},    // 5001
        {5002, 0, Quality::Medium},    {10501, -1, Quality::Medium}, {8501, 2001, Quality::High}, // 10502
        {0, 0, Quality::Low},
    };
    for (const Case& c : cases) {
        ManagerQualitySetting& q = Load(c.systemMB, c.graphicsMB);
        EXPECT_EQ(q.currentQuality(), c.expected) << c.systemMB << " + " << c.graphicsMB;
        // The game's values lie one above the engine's levels, hence the - 1.
        EXPECT_EQ(int(es::Quality::CurrentLevel()), int(c.expected) - 1)
            << c.systemMB << " + " << c.graphicsMB;
    }
}

TEST_F(QualityTest, ShaderLevel45MarksTheDeviceForGoodShadersForGood) {
    Load(4096, 0, false, 44);
    EXPECT_FALSE(ManagerQualitySetting::CheckShader());
    Load(4096, 0, false, 45);
    EXPECT_TRUE(ManagerQualitySetting::CheckShader());
    // The mark is static and outlives the world, so it still holds on a device that would not set
    // it.
    Load(4096, 0, false, 30);
    EXPECT_TRUE(ManagerQualitySetting::CheckShader()) << "never cleared";
}

TEST_F(QualityTest, TheDebugButtonCyclesTheQualityAndTheLabelShowsIt) {
    ManagerQualitySetting& q = Load(2048, 0, true); // Low
    tw->Step(2);
    ASSERT_TRUE(q.ChangeQualityButton->gameObject()->activeSelf());
    const Ambit::AnalyticsManager& a = *OvBehaviour::OVMANAGER->analyticsManager;
    EXPECT_GT(a.GetFps(), 0);
    EXPECT_EQ(q.text->text, "FPSGlobal : " + std::to_string(a.GetFps()) + "\nFPSinAds : 0\nFPSinGame : " +
                                std::to_string(a.GetFpsNoAds()) + "\nQuality : 0");
    // Starting from Low, four clicks pass through High and wrap around, which shows the cycle has
    // no end stop.
    const Quality cycle[] = {Quality::Medium, Quality::High, Quality::Low, Quality::Medium};
    for (Quality expected : cycle) {
        q.ChangeQualityButton->Click();
        EXPECT_EQ(q.currentQuality(), expected);
        EXPECT_EQ(int(es::Quality::CurrentLevel()), int(expected) - 1);
        tw->Step();
        // Only the quality line is compared, since the frame rates above it may change with the
        // step.
        EXPECT_NE(q.text->text.find("\nQuality : " + std::to_string(int(expected) - 1)), std::string::npos)
            << q.text->text;
    }
    q.ResetFpsButton->Click(); // wired, and does nothing
    EXPECT_EQ(q.currentQuality(), Quality::Medium);
}

TEST_F(QualityTest, WithoutDebugTheDisplayStaysHiddenUnlessTheProgramAsksForIt) {
    ManagerQualitySetting& q = Load(2048, 0, false);
    tw->Step(2);
    EXPECT_FALSE(q.text->gameObject()->activeSelf());
    EXPECT_FALSE(q.ChangeQualityButton->gameObject()->activeSelf());
    EXPECT_EQ(q.text->text, "untouched");
    q.ChangeQualityButton->Click();
    EXPECT_EQ(q.currentQuality(), Quality::Low) << "not wired";

    // The program-wide debug flag shows and wires the display even though the component's own
    // Debug is false. It is set before the load.
    GameSetup({.debug = true});
    ManagerQualitySetting& shown = Load(2048, 0, false);
    tw->Step(2);
    EXPECT_TRUE(shown.text->gameObject()->activeSelf());
    EXPECT_NE(shown.text->text.find("\nQuality : 0"), std::string::npos) << shown.text->text;
    shown.ChangeQualityButton->Click();
    EXPECT_EQ(shown.currentQuality(), Quality::Medium);
}

} // namespace
