// The process-wide state that a game test starts from and leaves behind: empty frame slots, the
// feature switches at their fixed values, the reference screen (1248 x 2688), time at normal
// speed, and saved data in a fresh in-memory store, in use for as long as this object lives. Declare it
// before the test world, so it is set before the world is made and restored only after the world is gone.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PrefsStore.h"
#include "game/frame/FeatureSwitches.h"
#include "game/frame/OvBehaviour.h"
#include "game/frame/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Orvel::test {

class GameTestState {
public:
    GameTestState() {
        OvBehaviour::ResetSlots();
        Screen::width = 1248;
        Screen::height = 2688;
        es::Time::timeScale = 1;
        SetFeatureOverrides({});
        es::Prefs::Use(store.get());
    }
    ~GameTestState() {
        es::Prefs::Use(nullptr);
        SetFeatureOverrides({});
        OvBehaviour::ResetSlots();
        es::Time::timeScale = 1; // a test that paused the game does not leave the next one paused
    }
    GameTestState(const GameTestState&) = delete;
    GameTestState& operator=(const GameTestState&) = delete;

    std::unique_ptr<es::PrefsStore> store = es::PrefsStore::Open(":memory:");
};

// No lifecycle call, notice or listener may have failed during the test.
inline void ExpectNoFailedCalls() {
    for (auto& line : es::Log::Lines())
        EXPECT_EQ(line.text.find("' failed: "), std::string::npos) << line.text;
}

} // namespace Orvel::test
