#include "engine/content/Reflect.h"
#include "engine/content/Template.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace es;

TEST(Content, ErrorsNameFileAndPath) {
    TestWorld tw;
    struct Case {
        const char* json;
        const char* pointer;
    } cases[] = {
        {R"({"name": "a", "components": [{"type": "NoSuchType"}]})", "/components/0/type"},
        {R"({"name": "a", "bogus": 1})", "/bogus"},
        {R"({"name": 5})", "/name"},
        {R"({"children": [{"template": "../outside"}]})", "/children/0/template"},
    };
    for (auto& c : cases) {
        try {
            Template::FromJson(c.json, "bad.prefab.json");
            ADD_FAILURE() << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "bad.prefab.json");
            EXPECT_EQ(e.jsonPath, c.pointer) << e.what();
        }
    }
    EXPECT_THROW(Template::FromJson("{ not json", "broken.prefab.json"), ContentError);
}
