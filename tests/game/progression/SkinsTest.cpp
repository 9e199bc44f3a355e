// Skins: the catalogue and its saved keys, the grid screen (locks, the worn skin's frame, choosing),
// the rewarded random unlock, and a figure wearing the chosen skin, on the shipped skins and the
// shipped grid screen.
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameRegistration.h"
#include "game/frame/SingletonHandler.h"
#include "game/progression/SMUnlockRandom.h"
#include "game/progression/Skin.h"
#include "game/progression/SkinButton.h"
#include "game/progression/SkinModule.h"
#include "game/progression/SkinWearer.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"

#include <gtest/gtest.h>

#include "tests/game/common/GameTestState.h"

#include <memory>
#include <set>
#include <string>

using namespace Orvel;

namespace {

// A small scene around the shipped skin screen. The figure's references are paths from its root,
// and Head starts with the visor as its single child, which the headwear test's child counts of 1
// and 2 depend on.
const char* const SCENE = R"({"roots": [
  {"name": "Services", "components": [{"type": "OvManager", "configPath": "Configs/OvConfig"}]},
  {"name": "Data", "components": [{"type": "DataManager"}]},
  {"name": "Handler", "components": [{"type": "SingletonHandler"}]},
  {"name": "Skins", "components": [{"type": "SkinModule"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"template": "UI/SkinScreen"}]},
  {"name": "Figure",
   "components": [{"type": "SkinWearer", "body": [{"ref": "Figure/Body"}], "visor": [{"ref": "Figure/Head/Visor"}],
                   "tHead": {"ref": "Figure/Head"}}],
   "children": [
     {"name": "Body", "components": [{"type": "MeshRenderer", "primitive": "Box",
                                      "sharedMaterial": "Characters/Materials/PlayerBody"}]},
     {"name": "Head", "children": [{"name": "Visor", "components": [
         {"type": "MeshRenderer", "primitive": "Box", "sharedMaterial": "Characters/Materials/PlayerVisor"}]}]}]}
]})";

// Tests call Begin themselves, so they can set up or keep saved values first. The save holds the
// chosen skin's key under "SKIN" and a 1 under "SKIN" plus the key for each unlocked skin, for
// example "SKINSkin3".
class SkinsTest : public ::testing::Test {
protected:
    // The world is dropped in the destructor body, before any member is destroyed, so the test
    // state is still there while the scene goes down.
    ~SkinsTest() override { tw.reset(); }

    // Order matters: the saved level is written before the world exists, and the game types are
    // registered before the scene that names them is loaded. A second call over the same save acts
    // as a restart and refreshes the three raw pointers.
    void Begin() {
        es::Prefs::Get().SetInt("LEVEL1", 1); // no interstitial before level 2: choices act at once
        tw = std::make_unique<es::TestWorld>();
        RegisterGameTypes();
        tw->LoadSceneJson(SCENE);
        module = SingletonHandler::Get<SkinModule>();
        menu = tw->world.FindObjectOfType<SMUnlockRandom>(true);
        figure = tw->world.FindObjectOfType<SkinWearer>(true);
    }
    // Shows the grid and runs its first frame.
    void OpenGrid() {
        // The buttons can be relied on only after this frame. A failed size check returns from
        // this helper alone, not from the calling test.
        menu->Display();
        tw->Step();
        ASSERT_EQ(menu->skinsBtn().size(), module->skins().size());
    }
    // Buttons stand in catalogue order, so index 3 is the button of skins()[3], "Skin3". Valid
    // only after OpenGrid.
    SkinButton& ButtonOf(int i) const { return *menu->skinsBtn()[size_t(i)]; }
    bool Locked(int i) const { return ButtonOf(i).iLock->activeSelf(); }
    // Judges the worn skin by the frame colour on screen, not by the module, so a grid that was
    // not refreshed shows up as a failure.
    bool Active(int i) const { return ButtonOf(i).iSelect->color == ButtonOf(i).colorActive; }
    // On a disabled button the assertion returns before Click, so the press never happens, but the
    // calling test carries on.
    static void Click(es::ui::Button& b) {
        ASSERT_TRUE(b.interactable) << "a player cannot press a button that is not interactable";
        b.Click();
    }
    // Reads the save directly for Skin0 to Skin7. A missing key counts as 0, and only the exact
    // value 1 counts as unlocked.
    int SavedUnlocks() const {
        int n = 0;
        for (int i = 0; i < 8; ++i)
            n += es::Prefs::Get().GetInt("SKINSkin" + std::to_string(i), 0) == 1;
        return n;
    }
    // The manager comes from the loaded scene, so this needs Begin first.
    Ambit::AdsManager& ads() const { return *OvBehaviour::OVMANAGER->adsManager; }

    // Declared before the world, so it is built first and destroyed last.
    test::GameTestState state;
    std::unique_ptr<es::TestWorld> tw;
    // These three point into the world and own nothing. After tw.reset() they dangle until the
    // next Begin.
    SkinModule* module = nullptr;
    SMUnlockRandom* menu = nullptr;
    SkinWearer* figure = nullptr;
};

TEST_F(SkinsTest, AFreshInstallWearsTheFirstSkinWithEveryOtherLocked) {
    Begin();
    ASSERT_EQ(module->skins().size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(module->skins()[size_t(i)]->key, "Skin" + std::to_string(i));
    EXPECT_EQ(module->GetCurrentSkinKey(), "Skin0");
    // Has to come before the grid opens, so that it sees the save as loading alone leaves it.
    EXPECT_FALSE(es::Prefs::Get().HasKey("SKIN")) << "nothing is written before a choice";
    OpenGrid();
    // Four rows of two, the grid's top edge at the top of its frame.
    EXPECT_FLOAT_EQ(menu->GetComponentInChildren<SkinButton>()
                        ->transform()
                        ->parent()
                        ->GetComponent<es::ui::RectTransform>()
                        ->sizeDelta.y,
                    4 * 355.0f);
    // On a fresh save no button can be pressed: 0 is unlocked but already worn, and 1 to 7 are
    // locked.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Locked(i), i != 0) << i;
        EXPECT_EQ(Active(i), i == 0) << "the first skin's key is its resource name, so it shows as worn";
        EXPECT_FALSE(ButtonOf(i).bSelect->interactable) << "locked, or already worn: " << i;
        EXPECT_EQ(ButtonOf(i).iSkin->sprite, module->skins()[size_t(i)]->sprite);
    }
    EXPECT_EQ(es::Prefs::Get().GetInt("SKINSkin0", 0), 1) << "asking about skins unlocks the first";
    EXPECT_EQ(SavedUnlocks(), 1);
}

TEST_F(SkinsTest, ChoosingAnUnlockedSkinWearsItAndFreesThePreviousOne) {
    Begin();
    // Unlocked before the grid opens, so the button must come up unlocked from its first frame.
    module->UnlockSkin("Skin3");
    OpenGrid();
    EXPECT_FALSE(Locked(3));
    // No step follows the click: the save, the module and both buttons have to change within the
    // call itself.
    Click(*ButtonOf(3).bSelect);
    EXPECT_EQ(es::Prefs::Get().GetString("SKIN", ""), "Skin3");
    EXPECT_EQ(module->GetSkin()->key, "Skin3");
    EXPECT_TRUE(Active(3));
    EXPECT_FALSE(ButtonOf(3).bSelect->interactable) << "the worn skin cannot be chosen again";
    EXPECT_FALSE(Active(0));
    EXPECT_TRUE(ButtonOf(0).bSelect->interactable) << "the previous skin can be chosen again";
    EXPECT_FALSE(ButtonOf(5).bSelect->interactable) << "locked skins cannot be chosen";
    // The choice survives a restart: a new world over the same save.
    tw.reset();
    // The static slots still refer to objects of the world just dropped, so they are emptied
    // before a new scene fills them.
    OvBehaviour::ResetSlots();
    Begin();
    EXPECT_EQ(module->GetSkin()->key, "Skin3");
    EXPECT_EQ(figure->worn()->key, "Skin3");
}

TEST_F(SkinsTest, EachWatchedVideoUnlocksAndWearsARandomLockedSkinUntilNoneIsLeft) {
    Begin();
    OpenGrid();
    es::ui::Button& unlock = *menu->bUnlock;
    // The skin to unlock is drawn before the video starts, so its key can be compared before and
    // after.
    ASSERT_NE(menu->toUnlock(), nullptr);
    // A video closed before its end changes nothing.
    const std::string first = menu->toUnlock()->key;
    Click(unlock);
    ASSERT_TRUE(ads().IsShowing());
    // Three seconds fall short of the configured ten, so this close comes before the reward.
    tw->StepSeconds(3);
    ASSERT_TRUE(ads().CloseAd());
    EXPECT_EQ(SavedUnlocks(), 1);
    EXPECT_FALSE(es::Prefs::Get().HasKey("SKIN"));
    EXPECT_EQ(menu->toUnlock()->key, first);

    std::set<std::string> unlocked{"Skin0"};
    // n is the number of unlocked skins expected after the round. The first skin is already there,
    // so the first video brings it to 2 and the seventh to 8.
    for (int n = 2; n <= 8; ++n) {
        // Copied before the click, because the reward moves toUnlock on to another skin or to
        // null.
        const std::string next = menu->toUnlock()->key;
        EXPECT_FALSE(unlocked.contains(next)) << "only locked skins are drawn";
        Click(unlock);
        tw->StepSeconds(10.5f); // the configured rewarded video, watched to its end
        ASSERT_FALSE(ads().IsShowing());
        unlocked.insert(next);
        EXPECT_EQ(es::Prefs::Get().GetString("SKIN", ""), next) << "the unlocked skin is worn at once";
        EXPECT_EQ(es::Prefs::Get().GetInt("SKIN" + next, 0), 1);
        EXPECT_EQ(SavedUnlocks(), n);
        EXPECT_EQ(figure->worn()->key, next);
        // The index is the text after the four letters of "Skin": "Skin4" gives 4.
        int index = std::stoi(next.substr(4));
        EXPECT_FALSE(Locked(index));
        EXPECT_TRUE(Active(index));
        // The next round dereferences toUnlock, so it must be set after every round but the last,
        // when all 8 are unlocked and it becomes null.
        if (n < 8) {
            ASSERT_NE(menu->toUnlock(), nullptr);
        }
    }
    EXPECT_EQ(menu->toUnlock(), nullptr);
    EXPECT_FALSE(unlock.interactable) << "nothing is left to unlock";
    EXPECT_EQ(module->GetRandomLockedSkin(), nullptr);
    EXPECT_EQ(module->GetFirstLockedSkin(), nullptr);
    test::ExpectNoFailedCalls();
}

TEST_F(SkinsTest, RandomDrawsCoverEveryLockedSkinAndOnlyThose) {
    Begin();
    // A fixed seed makes the 300 draws the same on every run.
    es::Random::InitState(5);
    module->UnlockSkin("Skin2");
    module->UnlockSkin("Skin6");
    // The first locked skin follows catalogue order: Skin0 is unlocked from the start, so Skin1
    // comes next.
    EXPECT_EQ(module->GetFirstLockedSkin()->key, "Skin1");
    std::set<std::string> drawn;
    // Five skins remain locked, so an even draw gives each about 60 hits. Comparing whole sets
    // catches both a skin never drawn and an unlocked one drawn by mistake.
    for (int i = 0; i < 300; ++i)
        drawn.insert(module->GetRandomLockedSkin()->key);
    EXPECT_EQ(drawn, (std::set<std::string>{"Skin1", "Skin3", "Skin4", "Skin5", "Skin7"}));
}

TEST_F(SkinsTest, AFigureWearsTheChosenSkinAndItsClonesToo) {
    Begin();
    es::MeshRenderer* body = figure->body[0].Get();
    es::MeshRenderer* visor = figure->visor[0].Get();
    // Taken before any other skin is worn, so the return to Skin0 can be checked against these
    // very materials.
    const es::MaterialPtr ownBody = body->sharedMaterial, ownVisor = visor->sharedMaterial;
    EXPECT_EQ(figure->worn()->key, "Skin0");
    EXPECT_EQ(figure->headwear(), nullptr) << "the first skin is the figure's own look";
    // The element colour the figure carries stays through a change of skin.
    const es::Color fire{1.0f, 0.4f, 0.1f, 1.0f};
    body->material()->SetColor("_AlbedoColor", fire);

    module->SetSkin("Skin2");
    const Skin& wizard = *module->GetSkin();
    // The body is compared colour by colour, since it has to mix the skin's _Color with the
    // figure's own _AlbedoColor. The visor carries nothing of its own and takes the skin's
    // material as it is.
    EXPECT_EQ(body->material()->GetColor("_Color"), wizard.matBody->GetColor("_Color"));
    EXPECT_EQ(body->material()->GetColor("_AlbedoColor"), fire);
    EXPECT_EQ(visor->sharedMaterial, wizard.matVisor);
    es::GameObject* hat = figure->headwear();
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->transform()->parent(), figure->tHead.Get());
    EXPECT_GT(hat->ChildCount(), 0);

    // A clone made now wears the same skin.
    es::GameObject* clone = es::Instantiate(figure->gameObject());
    // Checked without a step, so the clone must be dressed by the time Instantiate returns, with a
    // hat of its own rather than the original's.
    SkinWearer* cloneWearer = clone->GetComponent<SkinWearer>();
    EXPECT_EQ(cloneWearer->worn(), &wizard);
    EXPECT_EQ(cloneWearer->visor[0]->sharedMaterial, wizard.matVisor);
    ASSERT_NE(cloneWearer->headwear(), nullptr);
    EXPECT_NE(cloneWearer->headwear(), hat);

    module->SetSkin("Skin5");
    // The old hat leaves the head's child list only once a step has run, so the counts are read
    // after it.
    tw->Step();
    EXPECT_EQ(visor->sharedMaterial, module->GetSkin()->matVisor);
    EXPECT_EQ(cloneWearer->worn()->key, "Skin5") << "clones follow every change";
    EXPECT_EQ(figure->tHead->childCount(), 2) << "the visor and the new headwear; the wizard's hat is gone";

    module->SetSkin("Skin0");
    tw->Step();
    // Going back to the first skin restores the original material object itself, even though the
    // element colour was changed in between.
    EXPECT_EQ(body->sharedMaterial, ownBody);
    EXPECT_EQ(visor->sharedMaterial, ownVisor);
    EXPECT_EQ(figure->headwear(), nullptr);
    EXPECT_EQ(figure->tHead->childCount(), 1);
    test::ExpectNoFailedCalls();
}

TEST_F(SkinsTest, ThePlayersCharacterAndItsCloneWearSkinsOnEveryPart) {
    Begin();
    // Reads the shipped templates directly without instantiating them, since the other tests dress
    // only the simple box figure of the test scene.
    for (const char* path : {"Characters/PlayerCharacter", "Characters/Clone"}) {
        auto t = es::Resources::Load<es::Template>(path);
        ASSERT_TRUE(t && t->Root()) << path;
        SkinWearer* wearer = t->Root()->GetComponent<SkinWearer>();
        ASSERT_NE(wearer, nullptr) << path;
        // The parts add up as 1 + 1 + 1 + 2 + 2 = 7. The loop below then checks that each entry
        // really refers to a renderer, which the size alone would not show.
        EXPECT_EQ(wearer->body.size(), 7u) << path << ": pelvis, chest, skull, two arms, two legs";
        ASSERT_EQ(wearer->visor.size(), 1u) << path;
        ASSERT_TRUE(wearer->tHead) << path;
        EXPECT_EQ(wearer->tHead->gameObject()->name, "Head") << path;
        for (auto& r : wearer->body)
            EXPECT_TRUE(r) << path;
    }
}

} // namespace
