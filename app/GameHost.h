// GameHost: owns what one run of the game needs (saved data, sound, the window, the world) and
// runs the main loop in the frame order of the engine.
#pragma once

#include "app/FrameStats.h"
#include "app/Options.h"
#include "autoplay/KeyboardControls.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace es {
class App;
class AudioEngine;
class PrefsStore;
class Renderer;
class World;
} // namespace es

namespace autoplay {
class Bot;
}

namespace app {

class GameHost {
public:
    explicit GameHost(const Options& options);
    ~GameHost();
    // Runs the game; `onExit` gets the process exit code when the run is over. On the desktop that
    // is before Run returns; in a browser Run returns at once and the page's frames run the game,
    // so the host must outlive the call.
    void Run(std::function<void(int)> onExit);

private:
    bool SetUp(int& exitCode);
    // One frame of the main loop, in the engine's frame order; false when the run is over.
    bool Frame();
    void TearDown();
    void Capture();
    WorldCounts Counts() const;

    Options _options;
    bool _captureFailed = false; // --screenshot could not be written: the run fails
    std::unique_ptr<es::PrefsStore> _prefs;
    std::unique_ptr<es::AudioEngine> _audio;
    std::unique_ptr<es::App> _app;
    std::unique_ptr<es::Renderer> _renderer;
    std::unique_ptr<es::World> _world;
    std::unique_ptr<autoplay::Bot> _bot;
    autoplay::KeyboardControls _keyboard;
    std::unique_ptr<FrameStats> _stats;
    int _logSink = 0;
    std::chrono::steady_clock::time_point _last;
    int64_t _frame = 0;
    int64_t _lastFrame = -1; // the frame to capture with --screenshot
    bool _wasPaused = false;
    bool _captured = false;
};

} // namespace app
