// The template loader on arbitrary text: it either builds a tree or throws a ContentError.
// Templates it names are read from the shipped resources.
#include "FuzzTarget.h"

#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "game/GameRegistration.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static es::TestWorld* world = [] {
        es::Log::SetEcho(false);
        auto* w = new es::TestWorld(); // lives for the whole run; the engine types are registered
        Orvel::RegisterGameTypes();
        return w;
    }();
    (void)world;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto t = es::Template::FromJson(text, "fuzz.prefab.json");
        (void)t;
    } catch (const es::ContentError&) {
    }
    try {
        auto roots = es::BuildTrees(text, "fuzz.scene.json", true);
        (void)roots;
    } catch (const es::ContentError&) {
    }
    es::Log::ClearLines();
    return 0;
}
