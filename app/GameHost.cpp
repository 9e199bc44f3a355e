#include "app/GameHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/PrefsStore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace app {
namespace {
constexpr float HEADLESS_DELTA = 1.0f / 60.0f;

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
} // namespace

GameHost::GameHost(const Options& options) : _options(options) {}

GameHost::~GameHost() { TearDown(); }

int GameHost::Run() {
    int code = 0;
    if (!SetUp(code)) {
        TearDown();
        return code;
    }
    Loop();
    TearDown();
    return 0;
}

bool GameHost::SetUp(int& exitCode) {
    std::error_code ec;
    fs::create_directories(_options.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "elemental-steps: cannot create the data directory %s: %s\n", _options.dataDir.c_str(),
                     ec.message().c_str());
        exitCode = 1;
        return false;
    }
    auto logFile = std::make_shared<std::ofstream>(fs::path(_options.dataDir) / "elemental-steps.log", std::ios::trunc);
    _logSink = es::Log::AddSink([logFile](const es::LogLine& l) {
        const char* tag = l.level == es::LogLevel::Error ? "error: " : l.level == es::LogLevel::Warning ? "warning: " : "";
        *logFile << tag << l.text << '\n';
        logFile->flush();
    });

    // Content.
    if (!fs::is_directory(_options.resources)) {
        std::fprintf(stderr, "elemental-steps: no resources at %s\n", _options.resources.c_str());
        exitCode = 2;
        return false;
    }
    es::Resources::SetRoot(_options.resources);
    fs::path settings = fs::path(_options.resources).parent_path() / "ProjectSettings.json";
    try {
        if (fs::exists(settings)) es::ProjectSettings::Load(settings.string());
    } catch (const es::ContentError& e) {
        std::fprintf(stderr, "elemental-steps: %s\n", e.what());
        exitCode = 2;
        return false;
    }
    es::Time::fixedDeltaTime = es::ProjectSettings::Current().fixedDeltaTime;
    uint64_t seed = _options.seed ? _options.seed
                                  : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    es::Random::InitState(seed);

    // Saved data.
    fs::path db = fs::path(_options.dataDir) / "prefs.db";
    if (_options.fresh && fs::exists(db)) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::path f = db.string() + suffix;
            if (fs::exists(f)) fs::rename(f, f.string() + ".old", ec);
        }
        es::Log::Info("starting from an empty save; the previous one is kept as " + db.string() + ".old");
    }
    _prefs = es::PrefsStore::Open(db.string());
    es::Prefs::Use(_prefs.get());

    // Window or not.
    bool pictures = !_options.screenshot.empty();
    es::AppSettings as;
    if (_options.headless && !pictures) {
        as.mode = es::AppMode::Headless;
    } else if (!HasDisplay()) {
        if (!pictures) {
            std::fprintf(stderr, "elemental-steps: no display to open a window on; use --headless, or --screenshot "
                                 "FILE for pictures without a display\n");
            exitCode = 1;
            return false;
        }
        as.mode = es::AppMode::Offscreen;
    } else {
        as.mode = _options.headless ? es::AppMode::Offscreen : es::AppMode::Window;
    }
    _app = std::make_unique<es::App>(as);
    _audio = std::make_unique<es::AudioEngine>(es::AudioSettings{.headless = _options.headless});

    // The game.
    _world = std::make_unique<es::World>();
    try {
        es::SceneLoader::Load(*_world, "Scenes/Main");
    } catch (const es::ContentError& e) {
        std::fprintf(stderr, "elemental-steps: cannot load the main scene: %s\n", e.what());
        exitCode = 2;
        return false;
    }
    return true;
}

void GameHost::Loop() {
    bool fixedDelta = _app->Mode() != es::AppMode::Window;
    auto last = std::chrono::steady_clock::now();
    for (int64_t frame = 0; !_options.frames || frame < *_options.frames; ++frame) {
        _app->PollEvents();
        if (_app->QuitRequested()) break;
        auto now = std::chrono::steady_clock::now();
        float dt = fixedDelta ? HEADLESS_DELTA : std::chrono::duration<float>(now - last).count();
        last = now;
        if (_app->Paused()) {
            _app->SwapBuffers();
            continue;
        }
        _world->Step(dt);
        _audio->Update(dt);
        _app->SwapBuffers();
    }
}

void GameHost::TearDown() {
    if (_world) {
        _world->Quit();
        _world.reset();
    }
    if (_prefs) {
        _prefs->Save();
        es::Prefs::Use(nullptr);
        _prefs.reset();
    }
    _app.reset();
    _audio.reset();
    if (_logSink) {
        es::Log::RemoveSink(_logSink);
        _logSink = 0;
    }
}

} // namespace app
