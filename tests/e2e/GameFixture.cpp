/*
 * Builds the whole game for a test and takes it apart again. Start makes the audio engine, the app
 * and the renderer, then the test world that runs on them, and loads the main scene into it;
 * TearDown undoes this in the opposite order. Tap turns a widget's place on screen into input
 * events, so it needs a started world.
 */
#include "tests/e2e/GameFixture.h"

#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Random.h"
#include "engine/input/GestureManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "game/GameRegistration.h"
#include "game/frame/FeatureSwitches.h"
#include "game/frame/GameSetup.h"

namespace e2e {

void GameFixture::Start(bool pictures, int width, int height) {
    audio = std::make_unique<es::AudioEngine>(es::AudioSettings{.headless = true});
    es::AppSettings as;
    as.width = width;
    as.height = height;
    as.mode = pictures ? pictureMode : es::AppMode::Headless;
    as.vsync = false;
    as.maxFps = 0; // a test steps as fast as it can, in a window too
    app = std::make_unique<es::App>(as);
    // The skip returns from Start alone, with `renderer` and `tw` still null; a caller has to
    // check for it before touching the world.
    if (pictures && !app->HasGL()) GTEST_SKIP() << "no GL context: " << app->FallbackReason();
    renderer = std::make_unique<es::Renderer>(*app);
    es::RenderSystem::SetDefaultRenderer(renderer.get());
    Orvel::GameSetup({.screenWidth = app->PixelWidth(),
                      .screenHeight = app->PixelHeight(),
                      .startLevel = startLevel,
                      .features = features});
    tw = std::make_unique<es::TestWorld>(resources.empty() ? es::TestWorld::DefaultResources() : resources);
    // Pictures are drawn as the game draws them on a device like this one: at the project's high preset.
    es::Quality::OverrideFromProject(es::ProjectSettings::Current().rawJson, "ProjectSettings.json");
    renderer->SetQuality(es::Quality::Preset(es::QualityLevel::High));
    // Seeded before the scene loads, so random draws made while loading repeat from run to run.
    es::Random::InitState(seed);
    Orvel::RegisterGameTypes();
    tw->world.Service<es::RenderSystem>();
    tw->world.Service<es::ui::UiRenderer>().SetRenderer(renderer->IsNull() ? nullptr : &renderer->ui());
    tw->world.Service<es::Input>().SetScreenSize(app->PixelWidth(), app->PixelHeight());
    es::SceneLoader::Load(tw->world, "Scenes/Main");
    Step(3); // Home, and the screens laid out
}

void GameFixture::TearDown() {
    // `tw` is null when Start skipped.
    if (tw) tw->world.Quit();
    Orvel::SetFeatureOverrides({});
    tw.reset();
    es::Resources::ClearCache();
    // The default renderer is a raw pointer, so it is cleared before its owner lets go.
    es::RenderSystem::SetDefaultRenderer(nullptr);
    renderer.reset();
    app.reset();
    audio.reset();
    // The slots and the saved data are restored by `state`, after the fixture.
}

void GameFixture::Tap(es::Component* widget) {
    ASSERT_NE(widget, nullptr);
    auto* rect = widget->GetComponent<es::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    es::Rect r = rect->screenRect();
    es::RawInputEvent e;
    e.pointerId = 2;
    // The centre: a widget at x 100 with width 40 is tapped at 120.
    e.x = r.x + r.width / 2;
    e.y = r.y + r.height / 2;
    e.kind = es::RawInputEvent::Kind::PointerDown;
    auto& input = tw->world.Service<es::Input>();
    input.Inject(e);
    // The same event is reused, so the release keeps the pointer id and position of the press.
    e.kind = es::RawInputEvent::Kind::PointerUp;
    input.Inject(e);
    Step(2);
}

} // namespace e2e
