// Every template and scene in the shipped resources passes the load checks (required references,
// ranges), and the references the game relies on are marked required.
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/testing/TestWorld.h"
#include "game/GameRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadResource(const std::string& relative) {
    return es::Resources::ReadText((fs::path(es::Resources::Root()) / relative).string());
}

TEST(ShippedContent, EveryTemplateAndSceneLoads) {
    es::TestWorld tw;
    Orvel::RegisterGameTypes();
    int templates = 0;
    const std::string ext = ".prefab.json";
    for (auto& e : fs::recursive_directory_iterator(es::Resources::Root())) {
        std::string rel = fs::relative(e.path(), es::Resources::Root()).generic_string();
        if (!e.is_regular_file() || rel.size() <= ext.size() || rel.substr(rel.size() - ext.size()) != ext)
            continue;
        ++templates;
        EXPECT_NO_THROW(es::Resources::LoadOrThrow<es::Template>(rel.substr(0, rel.size() - ext.size())))
            << rel;
    }
    EXPECT_GT(templates, 10);
    for (const char* scene : {"Scenes/Main.scene.json", "Scenes/Showcase.scene.json"})
        EXPECT_NO_THROW(es::BuildTrees(ReadResource(scene), scene, true)) << scene;
}

// The shipped files with one reference taken out: each must fail at load, naming the file and the
// field's JSON path.
TEST(ShippedContent, AMissingRequiredReferenceFailsAtLoad) {
    es::TestWorld tw;
    Orvel::RegisterGameTypes();
    struct Case {
        const char* file;
        const char* cut; // removed from the file's text
        const char* pointer;
        const char* field;
    } cases[] = {
        {"Powers/FireSource.prefab.json", R"("placeHolder": {"ref": "Marker/Outline"}, )",
         "/children/1/components/0/placeHolder", "PlaceHolder.placeHolder"},
        {"Scenes/Main.scene.json", R"("trash": {"ref": "Game/Trash"},)", nullptr, "Game.trash"},
    };
    for (auto& c : cases) {
        std::string text = ReadResource(c.file);
        auto at = text.find(c.cut);
        ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.cut;
        text.erase(at, std::string(c.cut).size());
        try {
            es::BuildTrees(text, c.file, std::string(c.file).find(".scene.") != std::string::npos);
            ADD_FAILURE() << c.file << " loaded without " << c.cut;
        } catch (const es::ContentError& e) {
            EXPECT_EQ(e.file, c.file);
            if (c.pointer) {
                EXPECT_EQ(e.jsonPath, c.pointer) << e.what();
            }
            EXPECT_NE(std::string(e.what()).find(std::string(c.field) + ", which is required"),
                      std::string::npos)
                << e.what();
        }
    }
}

} // namespace
