#include "PowersFixture.h"

#include "engine/core/Time.h"
#include "game/powers/StoredPowerAnimation.h"

using namespace Orvel;
using powers_test::PowersWorld;

namespace {

class PowerManagerTest : public PowersWorld {
protected:
    // An aura template for the stored-power effect, so reloads and empty notices can be seen.
    void AddAura(APowerSource* source) {
        auto t = MakeTemplate(R"({"name": "Aura"})");
        auto* anim = source->gameObject()->AddComponent<StoredPowerAnimation>();
        anim->pfFxStored = t->Root();
    }
    // Live stored-power effects over the hero (clones are named "<template>(Clone)").
    int Auras() const {
        int n = 0;
        for (auto& c : hero->gameObject()->Children())
            if (c->name == "Aura(Clone)" && !c->IsDestroying()) ++n;
        return n;
    }
    // The player character's firing, once per frame: use the source, then run the frame.
    void UseEachFrame(APowerSource* s, int frames, std::vector<double>& useTimes) {
        for (int i = 0; i < frames; ++i) {
            auto sp = pm->GetStoredPower(s);
            int before = sp ? sp->ammos : 0;
            pm->UsePowerSource(s);
            if (sp && sp->ammos != before) useTimes.push_back(es::Time::time);
            tw.Step();
        }
    }
};

TEST_F(PowerManagerTest, SelectedClassicSourceIsUsedOnCooldownAndStoredAgainAfterItsLastShot) {
    auto* ball = MakeBallTemplate(0.5f);
    auto* fire = MakeSource("Fire", PowerType::Fire, 3, {2, 0, 0}, ball);
    AddAura(fire);
    hero->currentPower = PowerType::Fire;

    pm->SelectPowers({fire});
    tw.Step(); // the manager stores the selected source
    auto sp = pm->GetStoredPower(fire);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->ammos, 3);
    EXPECT_EQ(sp->fireCooldown, 0.0f);
    EXPECT_EQ(Auras(), 1);
    EXPECT_EQ(fire->user.Get(), hero);

    std::vector<double> uses;
    UseEachFrame(fire, 40, uses); // 0.67 s: used at once and 0.5 s later
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_NEAR(uses[1] - uses[0], 0.5, 1.5 / 60);
    EXPECT_EQ(sp->ammos, 1);
    EXPECT_GT(sp->fireCooldown, 0.0f);

    // The third use spends the last unit: dropped with the empty notice, the character falls back
    // to no element ...
    int frames = 0;
    while (pm->GetStoredPower(fire) == sp && frames++ < 60) {
        pm->UsePowerSource(fire);
        if (pm->GetStoredPower(fire) != sp) break;
        tw.Step();
    }
    EXPECT_EQ(pm->GetStoredPower(fire), nullptr);
    EXPECT_EQ(sp->ammos, 0);
    EXPECT_FLOAT_EQ(sp->fireCooldown, 0.5f); // set on the dropped power all the same
    EXPECT_EQ(hero->currentPower, PowerType::None);
    EXPECT_EQ(Auras(), 0);

    // ... and, still selected, it is stored again in the next frame with a new reload notice.
    tw.Step();
    auto again = pm->GetStoredPower(fire);
    ASSERT_TRUE(again);
    EXPECT_NE(again, sp);
    EXPECT_EQ(again->ammos, 3);
    EXPECT_EQ(Auras(), 1);
}

TEST_F(PowerManagerTest, InfiniteAmmunitionIsNeverChargedNorDropped) {
    auto* fire =
        MakeSource("Fire", PowerType::Fire, PowerManager::INFINITE_AMMO, {2, 0, 0}, MakeBallTemplate(0.1f));
    pm->AddPowerSource(fire);
    auto sp = pm->GetStoredPower(fire);
    ASSERT_TRUE(sp);
    int uses = 0;
    for (int i = 0; i < 120; ++i) { // 2 s at a 0.1 s cooldown
        float before = sp->fireCooldown;
        pm->UsePowerSource(fire);
        if (before <= 0 && sp->fireCooldown > 0) ++uses;
        tw.Step();
    }
    EXPECT_GE(uses, 18);
    EXPECT_EQ(sp->ammos, PowerManager::INFINITE_AMMO);
    EXPECT_EQ(pm->GetStoredPower(fire), sp);
}

TEST_F(PowerManagerTest, UseIsRefusedWithoutStoredPowerOnCooldownOrWithoutAmmunition) {
    auto* ball = MakeBallTemplate(0.5f);
    auto* stored = MakeSource("Stored", PowerType::Fire, 2, {1, 0, 0}, ball);
    auto* notStored = MakeSource("NotStored", PowerType::Fire, 2, {1, 0, 0}, ball);
    auto* empty = MakeSource("Empty", PowerType::Fire, 0, {1, 0, 0}, ball);
    pm->AddPowerSource(stored);
    pm->AddPowerSource(empty);

    pm->UsePowerSource(nullptr);
    pm->UsePowerSource(notStored);
    EXPECT_EQ(pm->GetStoredPower(notStored), nullptr);

    pm->UsePowerSource(stored);
    EXPECT_EQ(pm->GetStoredPower(stored)->ammos, 1);
    pm->UsePowerSource(stored); // cooling down
    EXPECT_EQ(pm->GetStoredPower(stored)->ammos, 1);

    // A source giving no ammunition stays stored and unusable.
    pm->UsePowerSource(empty);
    ASSERT_TRUE(pm->GetStoredPower(empty));
    EXPECT_EQ(pm->GetStoredPower(empty)->ammos, 0);
    EXPECT_EQ(pm->GetStoredPower(empty)->fireCooldown, 0.0f);
}

TEST_F(PowerManagerTest, ClosestStoredPowerPrefersTheLaterOneOnEqualDistance) {
    struct Case {
        const char* what;
        es::Vec3 first, second;
        int expected; // 0 first, 1 second
    };
    const Case cases[] = {
        {"equal distance: the later one", {3, 0, 0}, {-3, 0, 0}, 1},
        {"the second is closer", {4, 0, 0}, {0, 0, 2}, 1},
        {"the first is closer", {1, 0, 0}, {0, 0, -2}, 0},
    };
    auto* ball = MakeBallTemplate(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pm->storedPowers().clear();
        auto* a = MakeSource("A", PowerType::Fire, 5, c.first, ball);
        auto* b = MakeSource("B", PowerType::Fire, 5, c.second, ball);
        pm->AddPowerSource(a);
        pm->AddPowerSource(b);
        APowerSource* want = c.expected == 0 ? static_cast<APowerSource*>(a) : b;
        auto best = pm->GetClosestStoredPower(pm->storedPowers(), hero->transform()->position());
        ASSERT_TRUE(best);
        EXPECT_EQ(best->powerSource.Get(), want);
        // The enemies' way in uses the same choice.
        EXPECT_EQ(pm->UsePowerOfType(PowerType::Fire), want);
        EXPECT_EQ(pm->GetStoredPower(want)->ammos, 4);
        EXPECT_EQ(pm->UsePowerOfType(PowerType::Water), nullptr);
    }
    EXPECT_EQ(pm->GetClosestStoredPower({}, {0, 0, 0}), nullptr);
}

TEST_F(PowerManagerTest, ClearPowersOnAnEmptyManagerStillTurnsThePlayerToNoElement) {
    hero->currentPower = PowerType::Water;
    pm->ClearPowers();
    EXPECT_TRUE(pm->storedPowers().empty());
    EXPECT_EQ(hero->currentPower, PowerType::None);
}

TEST_F(PowerManagerTest, ClearPowersSendsEveryEmptyNoticeAndKeepsTheSelection) {
    auto* ball = MakeBallTemplate(0.5f);
    auto* selected = MakeSource("Selected", PowerType::Fire, 3, {1, 0, 0}, ball);
    auto* handed = MakeSource("Handed", PowerType::Fire, 3, {2, 0, 0}, ball);
    AddAura(selected);
    pm->SelectPowers({selected});
    pm->AddPowerSource(handed); // the element button's way: no reload notice
    tw.Step();
    ASSERT_EQ(pm->storedPowers().size(), 2u);
    EXPECT_EQ(Auras(), 1);

    hero->currentPower = PowerType::Fire;
    pm->ClearPowers();
    EXPECT_TRUE(pm->storedPowers().empty());
    EXPECT_EQ(hero->currentPower, PowerType::None);
    tw.Step(); // the aura goes; the still-selected source is stored again, with a new aura
    ASSERT_EQ(pm->storedPowers().size(), 1u);
    EXPECT_EQ(pm->storedPowers()[0]->powerSource.Get(), selected);
    EXPECT_EQ(Auras(), 1);
}

TEST_F(PowerManagerTest, OnlyTheLastStoredPowerRunningEmptyChangesThePlayersElement) {
    auto* ball = MakeBallTemplate(0.5f);
    auto* one = MakeSource("One", PowerType::Fire, 1, {1, 0, 0}, ball);
    auto* other = MakeSource("Other", PowerType::Fire, 5, {2, 0, 0}, ball);
    pm->AddPowerSource(one);
    pm->AddPowerSource(other);
    hero->currentPower = PowerType::Fire;

    pm->UsePowerSource(one);
    EXPECT_EQ(pm->GetStoredPower(one), nullptr);
    EXPECT_EQ(hero->currentPower, PowerType::Fire);

    pm->ConsumeAmmo(pm->GetStoredPower(other));
    EXPECT_EQ(pm->GetStoredPower(other)->ammos, 4);
    pm->storedPowers()[0]->ammos = 1;
    pm->ConsumeAmmo(pm->storedPowers()[0]);
    EXPECT_TRUE(pm->storedPowers().empty());
    EXPECT_EQ(hero->currentPower, PowerType::None);
}

TEST_F(PowerManagerTest, SelectionSendsNoticesOnlyToSourcesEnteringOrLeavingIt) {
    auto* ball = MakeBallTemplate(0.5f);
    auto* a = MakeSource("A", PowerType::Fire, 3, {1, 0, 0}, ball);
    auto* b = MakeSource("B", PowerType::Water, 3, {2, 0, 0}, ball);
    auto* outlineA = a->GetComponent<es::Outline>();
    auto* outlineB = b->GetComponent<es::Outline>();
    EXPECT_FALSE(outlineA->enabled()); // switched off at creation

    pm->SelectPowers({a});
    EXPECT_TRUE(outlineA->enabled());
    outlineA->enabled(false); // a source that stays selected receives no second Select
    pm->SelectPowers({a, b});
    EXPECT_FALSE(outlineA->enabled());
    EXPECT_TRUE(outlineB->enabled());
    ASSERT_EQ(pm->SelectedPowerSources().size(), 2u);

    pm->SelectPowers({});
    EXPECT_TRUE(pm->SelectedPowerSources().empty());
    EXPECT_FALSE(outlineB->enabled());

    // Leaving the selection keeps the stored power.
    pm->SelectPowers({a});
    tw.Step();
    pm->SelectPowers({});
    EXPECT_TRUE(pm->GetStoredPower(a));
}

} // namespace

namespace {

// A boulder broken or a spent source removed while stored: its power goes, and the holder's frame
// goes on (the closest-power query skips it at once).
TEST_F(PowerManagerTest, APowerWhoseSourceIsDestroyedIsDroppedAndTheRestStillServe) {
    auto* ball = MakeBallTemplate(0.5f);
    auto* near = MakeSource("Near", PowerType::Fire, 3, {1, 0, 0}, ball);
    auto* far = MakeSource("Far", PowerType::Fire, 3, {4, 0, 0}, ball);
    pm->AddPowerSource(near);
    pm->AddPowerSource(far);
    hero->currentPower = PowerType::Fire;
    es::Destroy(near->gameObject());
    tw.Step(); // destroyed at the end of this frame
    auto closest = pm->GetClosestStoredPower(pm->storedPowers(), hero->transform()->position());
    ASSERT_TRUE(closest);
    EXPECT_EQ(closest->powerSource.Get(), far);
    tw.Step();
    EXPECT_EQ(pm->storedPowers().size(), 1u);
    EXPECT_EQ(hero->currentPower, PowerType::Fire) << "another power is left";

    es::Destroy(far->gameObject());
    tw.Step(2);
    EXPECT_TRUE(pm->storedPowers().empty());
    EXPECT_EQ(hero->currentPower, PowerType::None) << "no power left: no element";
    EXPECT_EQ(pm->GetClosestStoredPower({}, {0, 0, 0}), nullptr);
}

} // namespace
