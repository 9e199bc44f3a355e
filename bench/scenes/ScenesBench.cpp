// Whole frames of content scenes offscreen at 540 × 1170: the renderer's showcase (lit shapes,
// glass, dissolve and a HUD) and the game's main scene on level 1, with draw calls per frame.
#include "engine/audio/AudioEngine.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UiRenderer.h"
#include "game/GameRegistration.h"
#include "game/frame/GameSetup.h"
#include "game/frame/OvBehaviour.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

es::App& SharedApp() {
    // The static local is built on the first call, so both benchmarks run on one App instead of
    // creating one each.
    static std::unique_ptr<es::App> app = [] {
        es::AppSettings s;
        s.mode = es::AppMode::Offscreen;
        // With vsync on, the swap could wait for the display and cap the frame rate.
        s.vsync = false;
        return std::make_unique<es::App>(s);
    }();
    return *app;
}

void RunScene(benchmark::State& state, const char* scene) {
    es::App& app = SharedApp();
    if (!app.HasGL()) {
        state.SkipWithError("no offscreen GL ES 3.0 context");
        return;
    }
    auto store = es::PrefsStore::Open(":memory:");
    es::Prefs::Use(store.get());
    es::AudioEngine audio({.headless = true});
    es::Renderer renderer(app);
    es::RenderSystem::SetDefaultRenderer(&renderer);
    Orvel::GameSetup({.screenWidth = app.PixelWidth(), .screenHeight = app.PixelHeight()});
    {
        // The inner block ends the world's life while the renderer, audio and preferences store,
        // declared before it, still exist.
        es::TestWorld tw(ES_RESOURCES_DIR);
        Orvel::RegisterGameTypes();
        tw.world.Service<es::RenderSystem>();
        tw.world.Service<es::ui::UiRenderer>().SetRenderer(&renderer.ui());
        tw.world.Service<es::Input>().SetScreenSize(app.PixelWidth(), app.PixelHeight());
        es::SceneLoader::Load(tw.world, scene);
        // Ten untimed frames keep the scene's first steps out of the measurement.
        tw.Step(10);
        for (auto _ : state) {
            tw.world.Step(1.0f / 60.0f);
            app.SwapBuffers();
        }
        // kIsRate divides the count by the elapsed time: 600 frames in 5 s report 120.
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        // Read once after the loop, so it is not an average over the frames.
        state.counters["drawCalls"] = renderer.Stats().drawCalls;
        tw.world.Quit();
    }
    es::Resources::ClearCache();
    Orvel::OvBehaviour::ResetSlots();
    // This pointer and the preferences one are cleared before the return destroys the local
    // objects they were given.
    es::RenderSystem::SetDefaultRenderer(nullptr);
    es::Prefs::Use(nullptr);
}

void BM_Showcase(benchmark::State& state) {
    RunScene(state, "Scenes/Showcase");
}
void BM_MainSceneHome(benchmark::State& state) {
    RunScene(state, "Scenes/Main");
}
// Wall-clock time is used, so time spent blocked in the swap counts too.
BENCHMARK(BM_Showcase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainSceneHome)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
