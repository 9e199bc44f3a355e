// A headless harness for tests: a world with the engine's types registered, the resources and
// project settings of the source tree (or others), frames stepped with a chosen delta, and the log
// kept for reading. Tests of the game register its types too (Orvel::RegisterGameTypes). Like a
// headless run, it answers the network state with a fixed "online" until a test sets another reader.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <string>

namespace es {

class TestWorld {
public:
    // `resources` is the resources root; the project settings are read from its parent folder's
    // ProjectSettings.json when one is there.
    explicit TestWorld(const std::string& resources = DefaultResources());
    ~TestWorld();

    World world;

    GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr) {
        return world.CreateObject(name, parent);
    }
    // Builds scene roots from JSON text (as a scene file would).
    void LoadSceneJson(const std::string& json, const std::string& file = "test.scene.json");

    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    bool LogContains(const std::string& fragment) const { return Log::Contains(fragment); }
    int LogCount(const std::string& fragment) const { return Log::Count(fragment); }

    static std::string DefaultResources();
};

} // namespace es
