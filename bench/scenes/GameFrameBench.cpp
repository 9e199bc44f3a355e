// Frames of the real game driven by the bot, as the program runs them:
//  - BM_SteadyPlayFrameAllocations: headless, on the heaviest level; heap allocations of each steady
//    frame (the world's make-up unchanged; see World::SceneChanges), as mean and max per frame.
//  - BM_Level1PlayFrame: a whole offscreen frame of level 1 in play at 540 × 1170 (simulation,
//    rendering and the buffer swap), with its frame rate and draw calls, at each quality preset as
//    the project's settings tune it (high is the one the game picks on a desktop).
#include "autoplay/Bot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UiRenderer.h"
#include "game/GameRegistration.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/frame/GameSetup.h"
#include "game/frame/OvBehaviour.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr float DELTA = 1.0f / 60.0f;
constexpr int HEAVIEST_LEVEL = 5;

es::App& SharedApp() {
    static std::unique_ptr<es::App> app = [] {
        es::AppSettings s;
        s.mode = es::AppMode::Offscreen;
        s.vsync = false;
        return std::make_unique<es::App>(s);
    }();
    return *app;
}

// The game on one level, the bot playing it: everything a run needs, torn down in order.
struct GameRun {
    std::unique_ptr<es::PrefsStore> store = es::PrefsStore::Open(":memory:");
    es::AudioEngine audio{{.headless = true}};
    std::unique_ptr<es::TestWorld> tw;
    autoplay::Bot bot{{.levels = 1}};

    GameRun(int level, es::Renderer* renderer, int width, int height) {
        es::Prefs::Use(store.get());
        es::RenderSystem::SetDefaultRenderer(renderer);
        Orvel::DataManager::SaveLevel(level);
        Orvel::GameSetup({.screenWidth = width, .screenHeight = height});
        tw = std::make_unique<es::TestWorld>(ES_RESOURCES_DIR);
        // The presets as the project's settings tune them, as the program reads them.
        es::Quality::OverrideFromProject(es::ProjectSettings::Current().rawJson, "ProjectSettings.json");
        Orvel::RegisterGameTypes();
        tw->world.Service<es::RenderSystem>();
        tw->world.Service<es::ui::UiRenderer>().SetRenderer(renderer ? &renderer->ui() : nullptr);
        tw->world.Service<es::Input>().SetScreenSize(width, height);
        es::SceneLoader::Load(tw->world, "Scenes/Main");
    }
    ~GameRun() {
        tw->world.Quit();
        tw.reset();
        es::Resources::ClearCache();
        Orvel::OvBehaviour::ResetSlots();
        es::RenderSystem::SetDefaultRenderer(nullptr);
        es::Prefs::Use(nullptr);
    }
    bool Playing() const {
        auto* game = Orvel::OvBehaviour::GAME.Get();
        return game && game->state() == Orvel::Game::States::Playing;
    }
    // One frame as the program's loop runs it (after the bot's level, the home screen's frames).
    void Frame(es::App* app) {
        if (!bot.Finished()) bot.Feed(tw->world);
        tw->world.Step(DELTA);
        audio.Update(DELTA);
        if (app) app->SwapBuffers();
    }
    // Frames until the level is in play and a second of it has passed.
    bool IntoPlay(es::App* app) {
        for (int i = 0; i < 60 * 30 && !Playing(); ++i)
            Frame(app);
        for (int i = 0; i < 60; ++i)
            Frame(app);
        return Playing();
    }
};

void BM_SteadyPlayFrameAllocations(benchmark::State& state) {
    if (!es::AllocationCounter::Available()) {
        state.SkipWithError("this build counts no allocations");
        return;
    }
    GameRun run(HEAVIEST_LEVEL, nullptr, 540, 1170);
    if (!run.IntoPlay(nullptr)) {
        state.SkipWithError("the bot did not get into play");
        return;
    }
    es::AllocationCounter::Enable(true);
    uint64_t steady = 0, total = 0, max = 0;
    for (auto _ : state) {
        uint64_t changes = run.tw->world.SceneChanges();
        uint64_t before = es::AllocationCounter::Count();
        run.tw->world.Step(DELTA);
        uint64_t allocations = es::AllocationCounter::Count() - before;
        state.PauseTiming();
        if (run.tw->world.SceneChanges() == changes) {
            ++steady;
            total += allocations;
            max = std::max(max, allocations);
        }
        // The bot keeps the level going between the measured steps (its own work is not counted).
        if (!run.bot.Finished()) run.bot.Feed(run.tw->world);
        state.ResumeTiming();
    }
    es::AllocationCounter::Enable(false);
    state.counters["steadyFrames"] = double(steady);
    state.counters["allocsPerSteadyFrame"] = steady ? double(total) / double(steady) : 0.0;
    state.counters["maxAllocsInASteadyFrame"] = double(max);
}

void BM_Level1PlayFrame(benchmark::State& state) {
    es::App& app = SharedApp();
    if (!app.HasGL()) {
        state.SkipWithError("no offscreen GL ES 3.0 context");
        return;
    }
    const auto level = static_cast<es::QualityLevel>(state.range(0));
    es::Renderer renderer(app);
    GameRun run(1, &renderer, app.PixelWidth(), app.PixelHeight());
    renderer.SetQuality(es::Quality::Preset(level));
    if (!run.IntoPlay(&app)) {
        state.SkipWithError("the bot did not get into play");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        run.Frame(&app);
        ++frames;
    }
    state.SetLabel(es::Quality::LevelName(level));
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = renderer.Stats().drawCalls;
    state.counters["shadowDrawCalls"] = renderer.Stats().shadowDrawCalls;
}

BENCHMARK(BM_SteadyPlayFrameAllocations)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1PlayFrame)
    ->Arg(int(es::QualityLevel::High))
    ->Arg(int(es::QualityLevel::Medium))
    ->Arg(int(es::QualityLevel::Low))
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
