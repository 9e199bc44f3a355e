/*
 * Puts the engine's process-wide state into a known starting condition for a test, then lets the
 * test drive a world frame by frame. The log, resource root, settings, time, random seed and
 * network state are statics, so a second harness resets what a first one set.
 */
#include "engine/testing/TestWorld.h"

#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkState.h"
#include "engine/registration/EngineRegistration.h"

#include <cstdlib>
#include <filesystem>

namespace es {

std::string TestWorld::DefaultResources() {
    if (const char* env = std::getenv("ES_RESOURCES")) return env;
#ifdef ES_RESOURCES_DIR
    return ES_RESOURCES_DIR;
#else
    return "Src/Resources";
#endif
}

TestWorld::TestWorld(const std::string& resources) {
    Log::SetEcho(false);
    Log::ClearLines();
    RegisterEngineTypes();
    Resources::SetRoot(resources);
    // The settings sit beside the resources folder: "Src/Resources" looks for
    // "Src/ProjectSettings.json". A trailing slash would make parent_path() return the resources
    // folder itself.
    auto settings = std::filesystem::path(resources).parent_path() / "ProjectSettings.json";
    if (std::filesystem::exists(settings)) ProjectSettings::Load(settings.string());
    // Must follow the settings load, because the value is copied once here.
    Time::fixedDeltaTime = ProjectSettings::Current().fixedDeltaTime;
    Random::InitState(1);
    NetworkState::UseFixed(true);
}

TestWorld::~TestWorld() {
    world.Clear();
    NetworkState::SetReader(nullptr);
}

void TestWorld::LoadSceneJson(const std::string& json, const std::string& file) {
    SceneLoader::LoadFromJson(world, json, file);
}

void TestWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        world.Step(dt);
}

void TestWorld::StepSeconds(float seconds, float dt) {
    // The small margin keeps rounding in the summed frame times from costing one extra frame.
    double end = Time::unscaledTime + seconds - 1e-6;
    while (Time::unscaledTime < end)
        world.Step(dt);
}

} // namespace es
