#include "engine/ui/Text.h"
#include "tests/game/menus/MenusFixture.h"

#include <algorithm>

namespace menus_test {
namespace {

class MenuWinTest : public MenusTest {
protected:
    // Shows the win screen with `data` as the unlock table, the saved level being `next` (the level
    // to be played after the win).
    MenuWin* Show(std::vector<MenuWin::UnlockData> data, int next) {
        Begin(next);
        MenuWin* win = &*game->menuWin;
        win->data = std::move(data);
        win->Display();
        return win;
    }
    static MenuWin::UnlockData Entry(int levelUnlock, int needLvl, const char* element = "Rock") {
        MenuWin::UnlockData e;
        e.element = element;
        e.LevelUnlock = levelUnlock;
        e.needLvl = needLvl;
        return e;
    }
};

TEST_F(MenuWinTest, GaugeRunsFromTheProgressBeforeTheWinToTheProgressAfterIt) {
    struct Case {
        int next;
        int index;
        float from, to;
    };
    // Entries {LevelUnlock 5, needLvl 4} and {8, 3}: winning level 2 (next 3) runs 25% to 50%,
    // level 4 (next 5) 75% to 100%, level 5 (next 6) starts the next entry, in whole percent steps.
    for (const Case& c : {Case{3, 0, 25, 50}, Case{5, 0, 75, 100}, Case{6, 1, 0, 33}, Case{7, 1, 33, 66},
                          Case{8, 1, 66, 100}}) {
        MenuWin* win = Show({Entry(5, 4), Entry(8, 3, "Thunder")}, c.next);
        EXPECT_TRUE(win->unlock());
        EXPECT_EQ(win->indexD(), c.index) << "next level " << c.next;
        EXPECT_FLOAT_EQ(win->currentPercent(), c.from) << "next level " << c.next;
        EXPECT_FLOAT_EQ(win->newPercent(), c.to) << "next level " << c.next;
        tw.reset();
        OvBehaviour::ResetSlots();
    }
}

TEST_F(MenuWinTest, TheGaugeAnimatesForTwoSecondsWhileNextIsHidden) {
    MenuWin* win = Show({Entry(5, 4, "Rock")}, 3);
    EXPECT_TRUE(win->MenuUnlock->activeSelf());
    EXPECT_FALSE(win->bNext->gameObject()->activeSelf());
    EXPECT_EQ(win->tElement->text, "Rock");
    EXPECT_FLOAT_EQ(win->iFilled->fillAmount(), 0.25f);
    tw->StepSeconds(1);
    EXPECT_GT(win->iFilled->fillAmount(), 0.25f);
    EXPECT_LT(win->iFilled->fillAmount(), 0.5f);
    EXPECT_FALSE(win->bNext->gameObject()->activeSelf())
        << "the player cannot leave before the gauge is full";
    EXPECT_EQ(win->tProgress->text.back(), '%');
    tw->StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(win->iFilled->fillAmount(), 0.5f);
    EXPECT_EQ(win->tProgress->text, "50%");
    EXPECT_TRUE(win->bNext->gameObject()->activeSelf());
}

TEST_F(MenuWinTest, AnEntrySpanningNoLevelStaysEmpty) {
    MenuWin* win = Show({Entry(3, 0)}, 2);
    EXPECT_TRUE(win->unlock());
    EXPECT_FLOAT_EQ(win->currentPercent(), 0);
    EXPECT_FLOAT_EQ(win->newPercent(), 0);
    tw->StepSeconds(2.1f);
    EXPECT_FLOAT_EQ(win->iFilled->fillAmount(), 0);
    EXPECT_EQ(win->tProgress->text, "0%");
}

TEST_F(MenuWinTest, BeyondTheLastEntryThePanelIsHiddenAndNextIsUsableAtOnce) {
    for (auto data : {std::vector<MenuWin::UnlockData>{Entry(5, 4)}, std::vector<MenuWin::UnlockData>{}}) {
        MenuWin* win = Show(data, 7);
        EXPECT_FALSE(win->unlock());
        EXPECT_EQ(win->indexD(), static_cast<int>(data.size()));
        EXPECT_FALSE(win->MenuUnlock->activeSelf());
        EXPECT_TRUE(win->bNext->gameObject()->activeSelf());
        tw.reset();
        OvBehaviour::ResetSlots();
    }
}

TEST_F(MenuWinTest, TheShippedTableChainsWithTheElementButtons) {
    // The gauge unlocks the elements in the order the levels bring them in, each at the level its
    // button unlocks; each gauge starts where the previous one ended (the first at the first button's).
    Begin(1);
    const auto& data = game->menuWin->data;
    const auto& buttons = menuGame->allDataButPower;
    ASSERT_EQ(data.size() + 1, buttons.size()) << "one entry per element after the first";
    for (size_t i = 0; i < data.size(); ++i) {
        SCOPED_TRACE(data[i].element);
        auto button = std::find_if(buttons.begin(), buttons.end(), [&](const MenuGame::StructPowerButton& b) {
            return PowerTypeName(b.powerType) == data[i].element;
        });
        ASSERT_NE(button, buttons.end());
        EXPECT_EQ(data[i].LevelUnlock, button->unlockLevelAB);
        int start = i == 0 ? buttons[0].unlockLevelAB : data[i - 1].LevelUnlock;
        EXPECT_EQ(data[i].LevelUnlock - data[i].needLvl, start);
    }
}

} // namespace
} // namespace menus_test
