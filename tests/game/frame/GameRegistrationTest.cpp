// The game's types beside the engine's: one registry without clashes, the same after registering
// again, and every template and scene the game ships names only registered types.
#include "game/GameRegistration.h"

#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/TypeInfo.h"
#include "engine/registration/EngineRegistration.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

TEST(GameRegistration, EngineAndGameTypesShareTheRegistryAndRegisteringAgainChangesNothing) {
    es::TestWorld tw;
    Orvel::RegisterGameTypes();
    auto all = es::TypeRegistry::All();
    Orvel::RegisterGameTypes();
    es::RegisterEngineTypes();
    EXPECT_EQ(es::TypeRegistry::All(), all);
    EXPECT_EQ(tw.LogCount("registered as"), 0) << "a game type took an engine type's name";
    const es::TypeInfo* hero = es::TypeRegistry::Find("PlayerCharacter");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->IsA(*es::TypeRegistry::Find("OvBehaviour")));
}

TEST(GameRegistration, EveryShippedTemplateAndSceneLoads) {
    es::TestWorld tw;
    Orvel::RegisterGameTypes();
    int files = 0;
    for (auto& entry : fs::recursive_directory_iterator(ES_RESOURCES_DIR)) {
        std::string name = entry.path().filename().string();
        bool scene = name.ends_with(".scene.json");
        if (!scene && !name.ends_with(es::Template::EXTENSION)) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string file = fs::relative(entry.path(), ES_RESOURCES_DIR).string();
        try {
            es::BuildTrees(text.str(), file, scene);
        } catch (const es::ContentError& e) {
            ADD_FAILURE() << e.what();
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

} // namespace
