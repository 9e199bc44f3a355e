/*
 * Checks how the catalogue chooses level templates and how its loaders treat gaps, missing files
 * and bad JSON. Each test builds a catalogue over the fixture's ten generated maps, sets the saved
 * level number, and asks GetMap for the template. The last map is kept between calls, so tests
 * clear mapLast to make GetMap choose again. The loader tests write small files of their own and
 * check both the result and the log.
 */
#include "game/frame/ResourcesManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Random.h"
#include "engine/platform/PrefsStore.h"
#include "game/frame/DataManager.h"
#include "game/levels/Map.h"
#include "tests/game/frame/GameTest.h"

#include <limits>
#include <set>
#include <string>

using namespace Orvel;

namespace {

// The defaults differ from the values written in the tests, so a result shows whether a field was
// read or left alone.
struct JsonProbe {
    int count = 3;
    std::string label = "none";
    static void Reflect(es::Reflector<JsonProbe>& r) {
        r.Field("count", &JsonProbe::count);
        r.Field("label", &JsonProbe::label);
    }
};

class ResourcesManagerTest : public test::GameTest {
protected:
    // The base SetUp comes first because it creates tw, which the data manager's object needs.
    void SetUp() override {
        GameTest::SetUp();
        es::RegisterStruct<JsonProbe>("JsonProbe");
        data = tw->Create("DataManager")->AddComponent<DataManager>();
    }
    // Adding the component to an active object would run its creation step at once, before the two
    // numbers are set. The object is therefore switched off while the fields are filled and
    // switched on afterwards.
    ResourcesManager* Catalogue(int numberNewMaps, int ignoreFirstMapRandom) {
        es::GameObject* go = tw->Create("ResourcesManager");
        go->SetActive(false); // fields first, then the creation step
        auto* rm = go->AddComponent<ResourcesManager>();
        rm->numberNewMaps = numberNewMaps;
        rm->ignoreFirstMapRandom = ignoreFirstMapRandom;
        go->SetActive(true);
        return rm;
    }
    // Drops the three letters of "Map", so "Map7" gives "7". A null map gives "none", which
    // std::stoi rejects with an exception.
    static std::string Index(Map* map) { return map ? map->gameObject()->name.substr(3) : "none"; }
    // Saved levels count from 1 and templates from 0, so level 1 stands for Map0.
    void SetLevel(int level) { es::Prefs::Get().SetInt("LEVEL1", level); }

    DataManager* data = nullptr;
};

TEST_F(ResourcesManagerTest, NumberedLevelsInOrderThenRandomFromIgnoreFirst) {
    ResourcesManager* rm = Catalogue(10, 3);
    for (int level = 1; level <= 10; ++level) {
        SetLevel(level);
        // Forgets the kept template; without this, GetMap would return the previous level's map
        // again.
        rm->mapLast(nullptr);
        EXPECT_EQ(Index(rm->GetMap().Get()), std::to_string(level - 1)) << "level " << level;
    }
    // Levels 11 to 210 lie past the ten numbered maps, so each is drawn from indices 3 to 9. If
    // the seven are equally likely, the chance that 200 draws miss one of them is below one in a
    // trillion.
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
        SetLevel(11 + i);
        rm->mapLast(nullptr); // a win
        Map* map = rm->GetMap().Get();
        int index = std::stoi(Index(map));
        EXPECT_GE(index, 3);
        EXPECT_LE(index, 9);
        drawn.insert(Index(map));
        EXPECT_EQ(rm->GetMap(), map) << "a lost level is rebuilt from the same template";
    }
    EXPECT_EQ(drawn.size(), 7u) << "every template from 3 to 9 comes up";
}

TEST_F(ResourcesManagerTest, SameLevelTwiceLoadsOnceAndServesMapLast) {
    ResourcesManager* rm = Catalogue(10, 3);
    Map* first = rm->GetMap().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->IsInert()) << "a template, not an instance";
    EXPECT_EQ(rm->mapLast(), first);
    // With the file gone, a later success can only come from memory. The first repeat is served
    // with mapLast still set, the second after it is cleared.
    std::filesystem::remove(resources / "NewMaps/Map0.prefab.json");
    EXPECT_EQ(rm->GetMap(), first);
    rm->mapLast(nullptr);
    EXPECT_EQ(rm->GetMap(), first) << "cached by the catalogue";
}

TEST_F(ResourcesManagerTest, DamagedLevelNumbersStillGiveATemplate) {
    ResourcesManager* rm = Catalogue(10, 3);
    // A damaged save reads as level 1: the first template.
    for (int level : {0, -1, -25, std::numeric_limits<int>::min()}) {
        SetLevel(level);
        rm->mapLast(nullptr);
        Map* map = rm->GetMap().Get();
        ASSERT_NE(map, nullptr) << level;
        EXPECT_EQ(Index(map), "0") << level;
    }
    // The largest level is past the numbered maps, so it takes the random path; which template
    // comes out is left open.
    SetLevel(std::numeric_limits<int>::max());
    rm->mapLast(nullptr);
    EXPECT_NE(rm->GetMap(), nullptr);
}

TEST_F(ResourcesManagerTest, EmptyCatalogueOrMissingTemplateGivesNone) {
    EXPECT_EQ(Catalogue(0, 0)->GetMap(), nullptr);
    EXPECT_TRUE(tw->LogContains("no level templates"));
    // Level 12 is within the declared 12 maps and asks for index 11, but the fixture wrote only
    // Map0 to Map9. The result is null, not an exception.
    SetLevel(12);
    EXPECT_EQ(Catalogue(12, 11)->GetMap(), nullptr) << "template 11 does not exist";
}

// With files 0, 1 and 3, starting at 0 loads two and stops at the missing 2. Starting at 3 loads
// that one and stops at 4.
TEST_F(ResourcesManagerTest, LoadIteratorStopsAtTheFirstGap) {
    for (int i : {0, 1, 3})
        WriteFile("Skins/Skin" + std::to_string(i) + ".prefab.json", R"({"name": "S"})");
    ResourcesManager* rm = Catalogue(1, 0);
    EXPECT_EQ(rm->LoadIterator<es::GameObject>("Skins/Skin", 0).size(), 2u);
    EXPECT_TRUE(tw->LogContains("[Skins/Skin] : 2 GameObject load !"));
    EXPECT_EQ(rm->LoadIterator<es::GameObject>("Skins/Skin", 3).size(), 1u);
    EXPECT_TRUE(rm->LoadIterator<Map>("Nothing/Here", 0).empty());
}

TEST_F(ResourcesManagerTest, LoadDictionaryKeysByName) {
    ResourcesManager* rm = Catalogue(1, 0);
    auto maps = rm->LoadDictionary<Map>("NewMaps");
    EXPECT_EQ(maps.size(), 10u);
    ASSERT_TRUE(maps.contains("Map7"));
    EXPECT_EQ(maps["Map7"]->gameObject()->Child(0)->name, "Level7");
    EXPECT_TRUE(tw->LogContains("[NewMaps] : 10 Map load !"));
}

TEST_F(ResourcesManagerTest, LoadJsonKeepsDefaultsForMissingOrWrongKeys) {
    ResourcesManager* rm = Catalogue(1, 0);
    EXPECT_EQ(rm->LoadJson<JsonProbe>("Configs/Missing"), nullptr);
    EXPECT_TRUE(tw->LogContains("[ JSON: Configs/Missing not found !"));

    WriteFile("Configs/Probe.json", R"({"label": "set"})");
    auto probe = rm->LoadJson<JsonProbe>("Configs/Probe");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->label, "set");
    EXPECT_EQ(probe->count, 3);

    // A value of the wrong type costs only its own field: count stays 3 and is named in the log,
    // while label is still read and the unknown key does no harm.
    WriteFile("Configs/Wrong.json", R"({"count": "many", "label": "kept", "extra": 1})");
    auto wrong = rm->LoadJson<JsonProbe>("Configs/Wrong");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->count, 3);
    EXPECT_EQ(wrong->label, "kept");
    EXPECT_TRUE(tw->LogContains("count"));

    // Text that cannot be parsed gives null, the same result as a missing file, rather than an
    // object full of defaults.
    WriteFile("Configs/Broken.json", "{not json");
    EXPECT_EQ(rm->LoadJson<JsonProbe>("Configs/Broken"), nullptr);
}

} // namespace
