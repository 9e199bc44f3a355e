#include "game/menus/SkillUpgrade.h"
#include "game/frame/DataManager.h"
#include "game/menus/MenuUpgrade.h"
#include "game/menus/UiSkillUpgradeButton.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"
#include "tests/game/menus/MenusFixture.h"

namespace menus_test {
namespace {

enum class Look { Owned, Offered, Locked };

class SkillUpgradeTest : public MenusTest {
protected:
    void Open() {
        game->menuUpgrade->Display();
        tw->Step();
    }
    SkillUpgrade* Row(PowerType type) const {
        std::vector<SkillUpgrade*> rows;
        game->menuUpgrade->GetComponentsInChildren(rows, true);
        for (SkillUpgrade* r : rows)
            if (r->powerType == type) return r;
        return nullptr;
    }
    static Look LookOf(const UiSkillUpgradeButton& b) {
        if (b.iLock->gameObject()->activeSelf()) return Look::Locked;
        return b.bSkill->interactable ? Look::Offered : Look::Owned;
    }
    std::vector<Look> Looks(PowerType type) const {
        std::vector<Look> out;
        for (auto& b : Row(type)->btUpgrades())
            out.push_back(LookOf(*b));
        return out;
    }
    // The offered button's click, then the video to its end (or closed early).
    void Buy(PowerType type, bool watch) {
        for (auto& b : Row(type)->btUpgrades())
            if (b->bSkill->interactable) {
                Click(&*b->bSkill);
                break;
            }
        ASSERT_TRUE(ads().IsShowing());
        if (watch) {
            tw->StepSeconds(10.5f);
        } else {
            tw->StepSeconds(1);
            ads().CloseAd();
            tw->Step();
        }
        ASSERT_FALSE(ads().IsShowing());
    }
    Ambit::AdsManager& ads() const { return *OvBehaviour::OVMANAGER->adsManager; }
    int Saved(const char* element) const { return OvBehaviour::DATAMANAGER->GetSkillLevel(element); }
};

// One row per element of the table, each a ladder of five levels: a fresh save owns level 0 and
// offers level 1.
TEST_F(SkillUpgradeTest, AFreshSaveOwnsTheFirstLevelAndOffersTheNext) {
    Begin();
    Open();
    for (const ElementInfo& e : ELEMENTS) {
        ASSERT_NE(Row(e.type), nullptr) << e.name;
        EXPECT_EQ(Looks(e.type),
                  (std::vector<Look>{Look::Owned, Look::Offered, Look::Locked, Look::Locked, Look::Locked}))
            << e.name;
    }
}

// A cancelled video changes nothing; a watched one raises the saved level by exactly one, however
// often the screen was opened, and the row moves on at once.
TEST_F(SkillUpgradeTest, AWatchedVideoRaisesTheSavedLevelByOne) {
    Begin();
    Open();
    Buy(PowerType::Water, false);
    EXPECT_EQ(Saved("Water"), 0);
    EXPECT_EQ(Looks(PowerType::Water)[1], Look::Offered);
    game->menuUpgrade->Hide();
    Open();
    game->menuUpgrade->Hide();
    Open();
    Buy(PowerType::Water, true);
    EXPECT_EQ(Saved("Water"), 1);
    EXPECT_EQ(state.store->GetInt("Water1"), 1) << "saved at once";
    EXPECT_EQ(Saved("Fire"), 0);
    EXPECT_EQ(Looks(PowerType::Water),
              (std::vector<Look>{Look::Owned, Look::Owned, Look::Offered, Look::Locked, Look::Locked}));
}

// At the top level nothing is offered; a saved level beyond the ladder shows every level owned.
TEST_F(SkillUpgradeTest, TheTopLevelOffersNothing) {
    Begin();
    for (int saved : {4, 9}) {
        SCOPED_TRACE(saved);
        OvBehaviour::DATAMANAGER->SetSkillLevel("Thunder", saved);
        Open();
        for (Look l : Looks(PowerType::Thunder))
            EXPECT_EQ(l, Look::Owned);
        game->menuUpgrade->Hide();
    }
}

} // namespace
} // namespace menus_test
