// The real game in a test: the main scene from the source tree's resources, an empty in-memory
// save, a silent audio engine and, when asked, an offscreen window with the renderer.
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/platform/App.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestWorld.h"
#include "game/frame/Game.h"
#include "tests/game/common/GameTestState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class GameFixture : public ::testing::Test {
protected:
    // Loads the main scene; with `pictures` a GL context of `pictureMode` (offscreen, or a window on
    // the display in $DISPLAY) draws the frames (skips the test when none can be made).
    void Start(bool pictures = false, int width = 540, int height = 1170);
    void TearDown() override;

    void Step(int frames = 1) { tw->Step(frames); }
    void StepSeconds(float s) { tw->StepSeconds(s); }
    Orvel::Game* game() const { return Orvel::OvBehaviour::GAME.Get(); }
    // Taps the middle of a widget through the input, as a finger would, and runs two frames.
    void Tap(es::Component* widget);

    uint64_t seed = 1;  // of the random generator, set before Start
    int startLevel = 0; // >= 1: the saved level before the scene loads, set before Start
    // Feature switches overridden for the run ("AbEnd2", true), set before Start.
    std::vector<std::pair<std::string, bool>> features;
    es::AppMode pictureMode = es::AppMode::Offscreen; // Offscreen or Window, set before Start
    std::string resources; // the content folder, set before Start; empty: the game's own
    Orvel::test::GameTestState state; // before the world: made first, restored after it is gone
    std::unique_ptr<es::PrefsStore>& store = state.store; // the in-memory save
    std::unique_ptr<es::AudioEngine> audio;
    std::unique_ptr<es::App> app;
    std::unique_ptr<es::Renderer> renderer;
    std::unique_ptr<es::TestWorld> tw;
};

} // namespace e2e
