// The game's types beside the engine's: one registry without clashes, the same after registering
// again, and every template and scene the game ships names only registered types.
#include "game/GameRegistration.h"

#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/registration/EngineRegistration.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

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

// Component lookups by type trust the registered bases: each registration must name the nearest
// registered base, or a lookup by the skipped type would miss.
TEST(GameRegistration, TheRegisteredAncestryOfEveryTypeIsItsCppAncestry) {
    es::TestWorld tw;
    Orvel::RegisterGameTypes();
    std::vector<const es::TypeInfo*> components;
    for (const es::TypeInfo* t : es::TypeRegistry::All())
        if (t->isComponent) components.push_back(t);
    int checked = 0;
    for (const es::TypeInfo* type : components) {
        if (!type->create) continue;
        std::unique_ptr<es::Component> made(type->create());
        for (const es::TypeInfo* asked : components) {
            bool is = false;
            ASSERT_TRUE(type->RegisteredAncestry(*asked, is)) << type->name << " has an unregistered base";
            EXPECT_EQ(is, asked->holds(made.get())) << type->name << " as " << asked->name;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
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
