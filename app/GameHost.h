// GameHost: owns what one run of the game needs (saved data, sound, the window, the world) and
// runs the main loop in the frame order of the engine.
#pragma once

#include "app/FrameStats.h"
#include "app/Options.h"
#include "autoplay/KeyboardControls.h"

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
    // Returns the process exit code.
    int Run();

private:
    bool SetUp(int& exitCode);
    void Loop();
    void TearDown();
    void Capture();

    Options _options;
    std::unique_ptr<es::PrefsStore> _prefs;
    std::unique_ptr<es::AudioEngine> _audio;
    std::unique_ptr<es::App> _app;
    std::unique_ptr<es::Renderer> _renderer;
    std::unique_ptr<es::World> _world;
    std::unique_ptr<autoplay::Bot> _bot;
    autoplay::KeyboardControls _keyboard;
    std::unique_ptr<FrameStats> _stats;
    int _logSink = 0;
};

} // namespace app
