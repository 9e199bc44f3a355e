// The frame's references to the upper folders' classes (Game's screens and level, the catalogue's
// templates) load as exactly as a reference typed by the class itself: the component of that class
// on the referenced object, and a content error for an object without one.
#include "game/frame/Game.h"

#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/testing/TestWorld.h"
#include "game/GameRegistration.h"
#include "game/frame/AMenuHome.h"
#include "game/menus/MenuHome.h"
#include "game/progression/BonusMenu.h"
#include "tests/game/common/FrameScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Replaces the first occurrence only. If the text is not found, the test is marked as failed but
// goes on with the text unchanged, so a change in the scene's wording shows up here and not as a
// puzzling result later.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A search by the common screen class would stop at the BonusMenu, which comes first on the
// object. The reference must skip it and find the MenuHome. The Button, Text, Image and
// BonusButton are there to satisfy the panel's own references, which all point at the same object.
TEST(TypedRef, AScreenIsFoundByItsOwnClassBesideAnotherScreen) {
    es::TestWorld tw;
    Orvel::RegisterGameTypes();
    // The bonus panel, also a screen, comes first on the home screen's object.
    std::string json =
        Replaced(Orvel::test::FrameSceneJson(), R"({"type": "MenuHome"})",
                 R"({"type": "BonusMenu", "bNoThanks": {"ref": "Game/Home"}, "_content": {"ref": "Game/Home"},
                      "_pfBonusButton": {"ref": "Game/Home"}},
                    {"type": "MenuHome", "bonusMenu": {"ref": "Game/Home"}},
                    {"type": "Button"}, {"type": "Text"}, {"type": "Image"},
                    {"type": "BonusButton", "bActivate": {"ref": "Game/Home"}, "tName": {"ref": "Game/Home"},
                     "iIcon": {"ref": "Game/Home"}, "tActivate": {"ref": "Game/Home"}})");
    // roots is used for the rest of the test to reach the trees. The Game object is the third root
    // and the home screen its first child, so the indices depend on the order in FrameSceneJson.
    auto roots = es::BuildTrees(json, "Scenes/Test.scene.json", true);
    auto* game = roots[2]->GetComponent<Orvel::Game>();
    es::GameObject* home = roots[2]->Child(0);
    ASSERT_NE(game->menuHome, nullptr);
    EXPECT_EQ(game->menuHome.Get(), home->GetComponent<Orvel::MenuHome>());
    // The view through the base class must lead to the same component as the typed one, and its
    // BonusPanel to the panel beside it.
    EXPECT_EQ(game->menuHome.Base().Get(), home->GetComponent<Orvel::MenuHome>());
    EXPECT_EQ(game->menuHome.Base()->BonusPanel().Get(), home->GetComponent<Orvel::BonusMenu>());
}

// Each case redirects a reference to an object that exists but lacks the class. The error
// therefore comes from the missing component, not from a path that cannot be resolved.
TEST(TypedRef, AnObjectWithoutTheClassFailsAtLoadNamingTheFieldAndTheObject) {
    es::TestWorld tw;
    Orvel::RegisterGameTypes();
    struct Case {
        const char* from;
        const char* to;
        const char* expected; // in the message
    } cases[] = {
        {R"("menuHome": {"ref": "Game/Home"})", R"("menuHome": {"ref": "Game/InGame"})",
         "an object with a MenuHome (<scene>/Game/InGame has none)"},
        {R"("menuWin": {"ref": "Game/Win"})", R"("menuWin": {"ref": "Game/Trash"})",
         "an object with a MenuWin (<scene>/Game/Trash has none)"},
    };
    for (auto& c : cases) {
        std::string json = Replaced(Orvel::test::FrameSceneJson(), c.from, c.to);
        try {
            es::BuildTrees(json, "Scenes/Test.scene.json", true);
            // Reached only if BuildTrees did not throw; without it, a load that wrongly succeeds
            // would pass unnoticed.
            ADD_FAILURE() << "loaded with " << c.to;
        } catch (const es::ContentError& e) {
            EXPECT_EQ(e.file, "Scenes/Test.scene.json");
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // Only the part of the path common to both cases is checked: a field starting with
            // "menu" on the first component.
            EXPECT_NE(e.jsonPath.find("/components/0/menu"), std::string::npos) << e.jsonPath;
        }
    }
}

// References inside a copied tree must lead to the copy's own children. The original stays alive
// in roots, so a reference still pointing there would be valid but a different address, and the
// comparison would fail.
TEST(TypedRef, AClonedTreeReadsItsOwnScreens) {
    es::TestWorld tw;
    Orvel::RegisterGameTypes();
    auto roots = es::BuildTrees(Orvel::test::FrameSceneJson(), "Scenes/Test.scene.json", true);
    es::GameObject* copy = es::Instantiate(roots[2].get());
    auto* game = copy->GetComponent<Orvel::Game>();
    EXPECT_EQ(game->menuHome.Get(), copy->Child(0)->GetComponent<Orvel::MenuHome>());
    EXPECT_EQ(game->menuLose.Base()->gameObject(), copy->Child(2));
}

} // namespace
