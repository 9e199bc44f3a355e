/*
 * Checks how saved values are named, limited and defaulted, and how arrays go to JSON and back.
 * The DataManager tests work from both sides: they write through the manager and read the raw
 * store, or plant a raw value and ask the manager for it. That pins down both the stored key,
 * which is the name followed by the version 1, and the answer given for odd values.
 */
#include "game/frame/DataManager.h"
#include "engine/platform/PrefsStore.h"
#include "game/frame/JsonUtilityArray.h"
#include "tests/game/frame/GameTest.h"

#include <limits>
#include <string>
#include <vector>

using namespace Orvel;

namespace {

class DataManagerTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        data = tw->Create("DataManager")->AddComponent<DataManager>();
    }
    // Keys are used here exactly as written, so a test must add the version itself: LEVEL1 for
    // LEVEL.
    es::PrefsStore& prefs() { return es::Prefs::Get(); }
    DataManager* data = nullptr;
};

TEST_F(DataManagerTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(data->GetLevel(), 1);
    for (const char* skill : {"Fire", "Water", "Rock", "Thunder"})
        EXPECT_EQ(data->GetSkillLevel(skill), 0) << skill;
    EXPECT_EQ(data->GetPseudo(), "Player");
    // -1 means that no choice has been saved; 0 could not say so, because it is a real character.
    EXPECT_EQ(data->GetNumCharacter(), -1);
    EXPECT_FALSE(data->IsUnlockNumCharacter(3));
    EXPECT_TRUE(data->IsUnlockNumCharacter(0)) << "character 0 is unlocked by asking";
}

TEST_F(DataManagerTest, EveryValueIsStoredUnderItsKeyFollowedByTheVersion) {
    EXPECT_EQ(data->NextLevel(), 2);
    data->UpgradeSkillLevel("Fire");
    data->UpgradeSkillLevel("Fire");
    data->SetPseudo("Zed");
    data->SetNumCharacter(4);
    data->UnlockNumCharacter(4);
    EXPECT_EQ(prefs().GetInt("LEVEL1"), 2);
    EXPECT_EQ(prefs().GetInt("Fire1"), 2);
    EXPECT_EQ(prefs().GetString("PSEUDO1"), "Zed");
    EXPECT_EQ(prefs().GetInt("NUMCHARACTER1"), 4);
    // The character's number belongs to the name and comes before the version: NUMCHARACTER, 4, 1.
    // The chosen character is kept apart under NUMCHARACTER1.
    EXPECT_EQ(prefs().GetInt("NUMCHARACTER41"), 1);
    EXPECT_TRUE(data->IsUnlockNumCharacter(4));
    EXPECT_EQ(data->GetKey("LEVEL"), "LEVEL1");
}

TEST_F(DataManagerTest, PrevLevelNeverGoesBelowOne) {
    EXPECT_EQ(data->PrevLevel(), 1);
    // The floor is also written to the store, not just returned.
    EXPECT_EQ(prefs().GetInt("LEVEL1"), 1);
    prefs().SetInt("LEVEL1", 5);
    EXPECT_EQ(data->PrevLevel(), 4);
}

TEST_F(DataManagerTest, BadSavedValuesReadAsTheRulesSay) {
    prefs().SetString("LEVEL1", "seven"); // wrong type: the default
    EXPECT_EQ(data->GetLevel(), 1);
    // Unlike the level, a skill level is handed back as saved, with no upper limit applied.
    prefs().SetInt("Rock1", 99);
    EXPECT_EQ(data->GetSkillLevel("Rock"), 99);
}

// Levels start at 1 whatever the save holds, and the last one is played again after a win.
TEST_F(DataManagerTest, SavedLevelAtTheLimits) {
    constexpr int MAX = std::numeric_limits<int>::max(), MIN = std::numeric_limits<int>::min();
    // Each row holds the saved level, what it reads as and the level after a win. Reading lifts
    // anything below 1 to 1, and the win counts from there: -3 reads as 1 and becomes 2, not -2.
    // MAX stays MAX, since adding 1 would overflow.
    struct Case {
        int stored, read, afterWin;
    } cases[] = {{-3, 1, 2}, {0, 1, 2}, {MIN, 1, 2}, {MAX - 1, MAX - 1, MAX}, {MAX, MAX, MAX}};
    for (const Case& c : cases) {
        prefs().SetInt("LEVEL1", c.stored);
        EXPECT_EQ(data->GetLevel(), c.read) << c.stored;
        EXPECT_EQ(data->NextLevel(), c.afterWin) << c.stored;
        EXPECT_EQ(prefs().GetInt("LEVEL1"), c.afterWin) << c.stored;
    }
}

TEST_F(DataManagerTest, GetBoolIsTrueOnlyForOne) {
    struct Case {
        int stored;
        bool expected;
    };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        prefs().SetInt("FLAG1", c.stored);
        // The default passed is true, so a false answer must come from the stored number and not
        // from the fallback.
        EXPECT_EQ(data->GetBool("FLAG", true), c.expected) << c.stored;
    }
    data->DeleteKey("FLAG");
    EXPECT_FALSE(data->HasKey("FLAG"));
    EXPECT_TRUE(data->GetBool("FLAG", true));
    EXPECT_FALSE(data->GetBool("FLAG", false));
    data->SetBool("FLAG", true);
    EXPECT_EQ(prefs().GetInt("FLAG1"), 1);
}

TEST_F(DataManagerTest, DeleteAllNeedsForce) {
    data->NextLevel();
    // This key carries no version, so its removal shows that a forced delete clears more than the
    // manager's own versioned keys.
    prefs().SetInt("SKINRed", 1);
    data->DeleteAll(false);
    EXPECT_EQ(data->GetLevel(), 2);
    data->DeleteAll(true);
    EXPECT_EQ(data->GetLevel(), 1);
    EXPECT_FALSE(prefs().HasKey("SKINRed"));
}

TEST(JsonUtilityArrayTest, ToJsonGivesTheBareArrayAndFromJsonReadsItBack) {
    EXPECT_EQ(JsonUtilityArray::ToJson(std::vector<int>{1, 2}), "[1,2]");
    EXPECT_EQ(JsonUtilityArray::FromJson<int>("[1,2]"), (std::vector<int>{1, 2}));
    EXPECT_EQ(JsonUtilityArray::ToJson(std::vector<std::string>{"a"}), R"(["a"])");
    EXPECT_EQ(JsonUtilityArray::ToJson(std::vector<int>{}), "[]");
    es::Log::SetEcho(false);
    // Text that is cut off and an element of the wrong type both give an empty vector instead of
    // an exception, so a caller cannot tell them from a real "[]".
    EXPECT_TRUE(JsonUtilityArray::FromJson<int>("[1,").empty());
    EXPECT_TRUE(JsonUtilityArray::FromJson<int>(R"(["x"])").empty());
}

} // namespace
