/*
 * Builds everything one run needs, steps it frame by frame and turns the outcome into an exit
 * code. Run calls SetUp, then hands Frame and a closing callback to the main loop; the callback
 * takes a late screenshot, prints the reports and calls TearDown before it passes on the code.
 * Each frame goes from platform events through input, keyboard and bot to the world's step, then
 * sound, an optional screenshot and the buffer swap. Setup order matters, because later parts hold
 * pointers to earlier ones, and TearDown lets go of the world first.
 */
#include "app/GameHost.h"

#include "autoplay/Bot.h"

#include "engine/audio/AudioEngine.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/GestureManager.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/NetworkState.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Quality.h"
#include "engine/registration/EngineRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/WorldHash.h"
#include "engine/ui/UiRenderer.h"
#include "game/GameRegistration.h"
#include "game/frame/Game.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Screen.h"
#include "game/menus/MenuGame.h"


#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

namespace fs = std::filesystem;

namespace app {
namespace {
constexpr float HEADLESS_DELTA = 1.0f / 60.0f;

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}
// SDL's offscreen video driver asked for by name: a GL context without any display.
bool OffscreenDriverAsked() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    return d && std::string_view(d) == "offscreen";
}
} // namespace

GameHost::GameHost(const Options& options) : _options(options) {}

GameHost::~GameHost() {
    TearDown();
}

void GameHost::Run(std::function<void(int)> onExit) {
    int code = 0;
    // A failed setup may leave some members built, so TearDown runs here too before the code is
    // handed over.
    if (!SetUp(code)) {
        TearDown();
        onExit(code);
        return;
    }
    _last = std::chrono::steady_clock::now();
    // Frames count from 0, so a limit of 10 makes frame 9 the last. Without a limit the value is
    // -1, which no frame matches, and the picture is taken when the loop ends.
    _lastFrame = _options.frames ? *_options.frames - 1 : -1;
    es::RunMainLoop([this] { return Frame(); },
                    [this, onExit = std::move(onExit)] {
                        // Capture, the hash and the bot's summary need the live objects, so all of
                        // them come before TearDown.
                        if (!_captured && !_options.screenshot.empty()) Capture(); // the run ended early
                        if (_stats) _stats->Print(stdout);
                        if (_stats && _options.allocTrace) _stats->PrintTraces(stderr);
                        if (_bot) _bot->PrintSummary();
                        if (_options.hash) {
                            std::printf(
                                "hash %s\n",
                                es::WorldHash::OfGame(*_world, _prefs.get(), _audio.get()).Hex().c_str());
                            std::fflush(stdout);
                        }
                        int exitCode = 0;
                        // The bot lost a level or ran out of frames.
                        if (_bot && !(_bot->Finished() && _bot->AllWon())) exitCode = 1;
                        if (_captureFailed) exitCode = 1;
                        TearDown();
                        onExit(exitCode);
                    });
}

// On failure exitCode is 2 when the content is missing or cannot be loaded, and 1 when the old
// save, the display or the GL context stands in the way. What was built by then is left for
// TearDown.
bool GameHost::SetUp(int& exitCode) {
    std::error_code ec;
    fs::create_directories(_options.dataDir, ec);
    // A directory that already exists is no error. If it cannot be made the run goes on, with a
    // store in memory and a log stream whose writes have no effect.
    bool dataDirUsable = !ec;
    if (!dataDirUsable)
        std::fprintf(stderr,
                     "elemental-steps: warning: cannot create the data directory %s (%s); nothing is saved "
                     "this session\n",
                     _options.dataDir.c_str(), ec.message().c_str());
    // The sink's lambda shares ownership of the stream, which keeps the file open for as long as
    // the sink exists. Each run overwrites the previous log.
    auto logFile =
        std::make_shared<std::ofstream>(fs::path(_options.dataDir) / "elemental-steps.log", std::ios::trunc);
    _logSink = es::Log::AddSink([logFile](const es::LogLine& l) {
        const char* tag = l.level == es::LogLevel::Error     ? "error: "
                          : l.level == es::LogLevel::Warning ? "warning: "
                                                             : "";
        *logFile << tag << l.text << '\n';
        // Flushed line by line, so the log is complete up to the last message even if the process
        // dies.
        logFile->flush();
    });

    // Content. "Src/Resources/" and "Src/Resources" name the same folder; the project settings lie
    // beside it.
    fs::path resources = fs::path(_options.resources).lexically_normal();
    // With the trailing slash kept, parent_path would give the resources folder itself, and the
    // settings would be looked for inside it instead of beside it.
    if (!resources.has_filename() && resources.has_parent_path()) resources = resources.parent_path();
    if (!fs::is_directory(resources)) {
        std::fprintf(stderr, "elemental-steps: no resources at %s\n", _options.resources.c_str());
        exitCode = 2;
        return false;
    }
    es::Resources::SetRoot(resources.string());
    fs::path settings = fs::absolute(resources, ec).parent_path() / "ProjectSettings.json";
    if (!fs::is_regular_file(settings)) {
        std::fprintf(stderr,
                     "elemental-steps: no project settings at %s (they lie beside the resources folder)\n",
                     settings.string().c_str());
        exitCode = 2;
        return false;
    }
    try {
        es::ProjectSettings::Load(settings.string());
    } catch (const es::ContentError& e) {
        std::fprintf(stderr, "elemental-steps: %s\n", e.what());
        exitCode = 2;
        return false;
    }
    es::Time::fixedDeltaTime = es::ProjectSettings::Current().fixedDeltaTime;
    // The project settings may retune the built-in quality presets under "quality".
    es::Quality::OverrideFromProject(es::ProjectSettings::Current().rawJson, settings.string());
    // Set before the renderer is built, which starts from the current preset. It comes after the
    // project's overrides, and is applied again once the scene has loaded. A name that does not
    // parse leaves the level alone.
    if (es::QualityLevel level; !_options.quality.empty() && es::Quality::ParseLevel(_options.quality, level))
        es::Quality::SetLevel(level);
    uint64_t seed = _options.seed
                        ? _options.seed
                        : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Seeded before the world exists, so random draws made while the scene loads follow the seed
    // as well.
    es::Random::InitState(seed);

    // Saved data.
    fs::path db = fs::path(_options.dataDir) / "prefs.db";
    // The old save is moved away before the store is opened under the same name. If that fails the
    // run stops, since going on would play on the very save that was to be set aside.
    if (_options.fresh && dataDirUsable && fs::exists(db)) {
        std::string error;
        if (!es::PrefsStore::SetAside(db.string(), db.string() + ".old", error)) {
            std::fprintf(stderr,
                         "elemental-steps: --fresh could not set the old save aside (%s); nothing was "
                         "started\n",
                         error.c_str());
            exitCode = 1;
            return false;
        }
        es::Log::Info("starting from an empty save; the previous one is kept as " + db.string() + ".old");
    }
    _prefs = es::PrefsStore::Open(dataDirUsable ? db.string() : std::string(":memory:"));
    // Only a raw pointer is handed out and _prefs stays the owner; TearDown withdraws it before
    // the store is destroyed.
    es::Prefs::Use(_prefs.get());

    // Window or not.
    bool pictures = !_options.screenshot.empty();
    es::AppSettings as;
    // Headless without a screenshot needs no pictures at all. A screenshot with --headless, or on
    // a machine without a display, renders offscreen, as does SDL's offscreen driver when asked
    // for. Anything else with a display opens a window, and a plain run without one is refused.
    if (_options.headless && !pictures) {
        as.mode = es::AppMode::Headless;
    } else if (!HasDisplay() || OffscreenDriverAsked()) {
        if (!pictures && !OffscreenDriverAsked()) {
            std::fprintf(stderr,
                         "elemental-steps: no display to open a window on; use --headless, or --screenshot "
                         "FILE for pictures without a display\n");
            exitCode = 1;
            return false;
        }
        as.mode = es::AppMode::Offscreen;
    } else {
        as.mode = _options.headless ? es::AppMode::Offscreen : es::AppMode::Window;
    }
    // No samples on the window: the renderer draws the 3D pass into a target with the preset's own,
    // which follows the preset the game chooses after the window is open.
    as.msaaSamples = 0;
    _app = std::make_unique<es::App>(as);
    // Built from the app, so it must be destroyed before it, as TearDown does.
    _renderer = std::make_unique<es::Renderer>(*_app); // the null renderer without GL
    _renderer->SetQuality(es::Quality::Current());
    es::RenderSystem::SetDefaultRenderer(_renderer.get());
    // Only a screenshot makes a missing GL context fatal; other runs go on with the null renderer.
    if (pictures && !_app->HasGL()) {
        std::fprintf(stderr, "elemental-steps: no OpenGL ES 3.0 context for --screenshot: %s\n",
                     _app->FallbackReason().c_str());
        exitCode = 1;
        return false;
    }
    // Must precede the scene load, during which the game picks its quality from the device.
    es::Device::SetCurrent(es::Device::Query(*_app));
    _audio = std::make_unique<es::AudioEngine>(es::AudioSettings{.headless = _options.headless});

    // The network state: a window asks the system (every few seconds, see the no-internet check);
    // any other run has a fixed answer, so that a seeded run is the same on every machine.
    if (_options.offline) {
        es::NetworkState::UseFixed(false);
        es::Log::Info("network: offline (--offline)");
    } else if (_app->Mode() != es::AppMode::Window) {
        es::NetworkState::UseFixed(true);
        es::Log::Info("network: online (fixed without a window)");
    } else {
        es::NetworkState::SetReader(nullptr);
        es::Log::Info("network: read from the system");
    }

    // The game.
    es::RegisterEngineTypes();
    Orvel::RegisterGameTypes();
    // Start level, feature switches and screen size are handed over before the world is created
    // and the scene loaded. The keyboard pointer stays null outside a window.
    Orvel::GameSetup({.dataDirectory = _options.dataDir,
                      .screenWidth = _app->PixelWidth(),
                      .screenHeight = _app->PixelHeight(),
                      .keyboard = _app->Mode() == es::AppMode::Window ? &_app->Keyboard() : nullptr,
                      .startLevel = _options.level,
                      .features = _options.features,
                      .debug = _options.debug});
    _world = std::make_unique<es::World>();
    _world->Service<es::RenderSystem>();
    // With the null renderer these services get no UI renderer at all, instead of one that has
    // nothing to draw on.
    _world->Service<es::ui::UiRenderer>().SetRenderer(_renderer->IsNull() ? nullptr : &_renderer->ui());
    _world->Service<es::GestureManager>().SetRenderer(_renderer->IsNull() ? nullptr : &_renderer->ui());
    _world->Service<es::Input>().SetScreenSize(_app->PixelWidth(), _app->PixelHeight());
    try {
        es::SceneLoader::Load(*_world, "Scenes/Main");
        // The game chose its quality from the device while the scene loaded; --quality wins.
        if (es::QualityLevel level;
            !_options.quality.empty() && es::Quality::ParseLevel(_options.quality, level))
            es::Quality::SetLevel(level);
        es::Log::Info(std::string("quality: ") + es::Quality::LevelName(es::Quality::CurrentLevel()) +
                      (_options.quality.empty() ? "" : " (--quality)"));
        if (_options.autoplay)
            _bot = std::make_unique<autoplay::Bot>(autoplay::BotSettings{.levels = _options.levels});
    } catch (const es::ContentError& e) {
        std::fprintf(stderr, "elemental-steps: cannot load the main scene: %s\n", e.what());
        exitCode = 2;
        return false;
    }
    if (_options.stats) {
        // The stage callbacks below use _stats unchecked, so it must live as long as the world can
        // step. TearDown drops the world and leaves _stats alone.
        _stats = std::make_unique<FrameStats>(!_renderer->IsNull());
        if (_options.allocTrace) _stats->TraceAllocations();
        // Brackets the whole render stage; the buffer swap is added in the loop.
        _world->AddStage(
            es::Stage::Render, [this] { _stats->BeginRender(); }, INT_MIN);
        _world->AddStage(
            es::Stage::Render, [this] { _stats->EndRender(); }, INT_MAX);
    }
    return true;
}

bool GameHost::Frame() {
    // Tested before the count goes up: a limit of 3 runs frames 0, 1 and 2, and the fourth call
    // ends the loop. A limit of 0 runs none.
    if (_options.frames && _frame >= *_options.frames) return false;
    const int64_t frame = _frame++;
    // The returns further down skip EndFrame, so a paused or final partial frame leaves no
    // figures; the next BeginFrame simply starts over.
    if (_stats) _stats->BeginFrame(Counts());
    _app->PollEvents();
    if (_app->QuitRequested()) return false;
    bool fixedDelta = _options.fixedDelta || _app->Mode() != es::AppMode::Window;
    auto now = std::chrono::steady_clock::now();
    float dt = fixedDelta ? HEADLESS_DELTA : std::chrono::duration<float>(now - _last).count();
    // Updated in paused frames too, so the first step after a pause covers only the time since the
    // previous call, not the whole pause.
    _last = now;
    auto& input = _world->Service<es::Input>();
    if (_app->Paused()) {
        // Touches are cancelled once, on the first paused frame, so that none stays held down
        // through the pause.
        if (!_wasPaused) {
            input.CancelAllTouches();
            _keyboard.Forget();
        }
        _wasPaused = true;
        // A paused frame still swaps and still counts towards the frame limit, but the world, the
        // bot and the sound stand still.
        _app->SwapBuffers();
        return true;
    }
    if (_wasPaused) {
        // Back from the background: a level in play comes back paused, with its pause panel.
        Orvel::Game* game = Orvel::OvBehaviour::GAME.Get();
        // Done before the world steps, so play does not advance between the return and the pause
        // panel.
        if (game && game->menuGame) game->menuGame->PauseGame();
    }
    _wasPaused = false;
    Orvel::Screen::width = _app->PixelWidth();
    Orvel::Screen::height = _app->PixelHeight();
    // The size is refreshed every frame and before the events go in, so that input handles them
    // with the current window size.
    input.SetScreenSize(_app->PixelWidth(), _app->PixelHeight());
    input.Inject(_app->Events());
    if (_app->Mode() == es::AppMode::Window) {
        if (autoplay::KeyboardControls::Quit(input)) return false;
        _keyboard.Update(*_world);
    }
    if (_bot) {
        // The bot adds its input after the real events and before the step that consumes them.
        // Once it has finished, the run ends without another step.
        _bot->Feed(*_world);
        if (_bot->Finished()) return false;
    }
    // The game may switch the quality preset (its debug button): the renderer follows.
    if (_renderer->Quality().name != es::Quality::Current().name)
        _renderer->SetQuality(es::Quality::Current());
    _world->Step(dt);
    _audio->Update(dt);
    // Taken after the step has drawn the frame and before the swap, outside any render span, as
    // EndFrame's sums require. If the last frame is paused, this line is not reached and the
    // closing callback takes the picture.
    if (frame == _lastFrame && !_options.screenshot.empty()) {
        if (_stats) _stats->BeginAside();
        Capture();
        if (_stats) _stats->EndAside();
        _captured = true;
    }
    // A second render span in the frame: the swap may wait for the display, and that wait should
    // not count as simulation.
    if (_stats) _stats->BeginRender();
    _app->SwapBuffers();
    if (_stats) {
        _stats->EndRender();
        _stats->EndFrame(Counts(), _renderer->Stats().drawCalls);
    }
    return true;
}

WorldCounts GameHost::Counts() const {
    const auto& ui = _world->Service<es::ui::UiRenderer>();
    // Filled by position, so the order must follow WorldCounts' fields; two swapped counters would
    // still compile.
    return {_world->SceneChanges(), ui.LayoutCount(), ui.LaidOutObjectCount()};
}

void GameHost::Capture() {
    if (_renderer->CaptureToPng(_options.screenshot)) {
        es::Log::Info("screenshot written to " + _options.screenshot);
        return;
    }
    std::fprintf(stderr, "elemental-steps: could not write the screenshot %s\n", _options.screenshot.c_str());
    // The run goes on after a failed write; the flag turns its exit code into 1 at the end.
    _captureFailed = true;
}

// Runs at the end of a run and again from the destructor, so each step has to tolerate members
// that are already gone or were never built.
void GameHost::TearDown() {
    if (_world) {
        // The world quits while saved data, renderer and sound still exist, in case its objects
        // use them on the way out.
        _world->Quit();
        _world.reset();
    }
    if (_prefs) {
        // Saved after the world has quit, so that values written during the quit are kept.
        _prefs->Save();
        es::Prefs::Use(nullptr);
        _prefs.reset();
    }
    // The shared pointers are withdrawn before the objects behind them are destroyed.
    es::RenderSystem::SetDefaultRenderer(nullptr);
    es::NetworkState::SetReader(nullptr);
    _renderer.reset();
    _app.reset();
    _audio.reset();
    // The sink goes last, which lets messages from the steps above still reach the log file. Zero
    // marks it as removed.
    if (_logSink) {
        es::Log::RemoveSink(_logSink);
        _logSink = 0;
    }
}

} // namespace app
