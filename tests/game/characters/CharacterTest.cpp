// How a figure takes hits, is electrocuted, dies as a ragdoll and reports falling.
#include "CharactersFixture.h"

namespace chars_test {
namespace {

// Puts hand-built figures through hits, shocks, falls and shots and checks what their ragdoll,
// animator, colours and sounds show afterwards. SetUp puts the game into play before a test builds
// anything. A test makes its figure, acts on it and then steps the world by a counted time,
// because the flashes, the stun and the pause between counted hits run on world time. The fixture
// gives a figure a single limb, so Limb and LimbColor stand for its whole ragdoll and all it
// shows.
class CharacterTest : public CharactersTest {
protected:
    void SetUp() override { SetPlaying(); }

    // Null for an object without a limb body, as the crate test below shows. LimbColor uses the
    // result unchecked and also needs a MeshRenderer on the limb, which the fixture's Body has.
    es::Rigidbody* Limb(Character* c) { return c->ragdoll->GetFirstRigidbody(); }
    es::Color LimbColor(Character* c) {
        return Limb(c)->GetComponent<es::MeshRenderer>()->material()->color();
    }
};

TEST_F(CharacterTest, OneHitPointDiesAtOnceAndThePushThrowsTheRagdollAwayFromTheHit) {
    auto* c = MakeFigure<Character>("Figure", {0, 0, 0}, [](Character& f) { f.hps = 1; });
    es::Rigidbody* limb = Limb(c);
    ASSERT_NE(limb, nullptr);
    ASSERT_TRUE(limb->isKinematic()) << "the ragdoll starts off";

    // The figure stands at x 0 and the hit comes from x -3, so "away from the hit" is +x, the axis
    // read back below.
    c->DamageFrom({-3, 1, 0}); // from the figure's left
    EXPECT_TRUE(c->IsDead());
    EXPECT_FALSE(c->animator->enabled());
    EXPECT_TRUE(c->rbCharacter->isKinematic());
    EXPECT_FALSE(c->GetComponent<es::Collider>()->enabled());
    EXPECT_FALSE(limb->isKinematic());
    EXPECT_TRUE(limb->GetComponent<es::Collider>()->enabled());
    // Compares pointers: the limb must draw with matDead itself, and a copy of the same colour
    // would not pass.
    EXPECT_EQ(limb->GetComponent<es::MeshRenderer>()->DrawnMaterial(), c->matDead.get());

    tw->Step(2);
    // A velocity change of 200 along +x.
    EXPECT_GT(limb->velocity().x, 150.0f);
    EXPECT_NEAR(limb->velocity().z, 0.0f, 20.0f);
}

TEST_F(CharacterTest, ThreeHitPointsFlashRedAndIgnoreHitsWithinTheInvulnerabilityWindow) {
    auto* c = MakeFigure<Character>("Figure", {0, 0, 0}, [](Character& f) { f.hps = 3; });
    const es::Vec3 from{0, 0, -2};

    c->DamageFrom(from);
    EXPECT_EQ(c->hps, 2);
    // White has green 1 and red has green 0, so the lowest green seen tells how deep the flash
    // went. It is sampled after each step because the colour swings back, and a single reading at
    // the end could miss the dip.
    float lowestGreen = 1;
    for (int i = 0; i < 18; ++i) { // 0.3 s
        tw->Step();
        lowestGreen = std::min(lowestGreen, LimbColor(c).g);
    }
    EXPECT_LT(lowestGreen, 0.2f) << "the hit flashes red";

    c->DamageFrom(from); // 0.3 s after the counted hit
    EXPECT_EQ(c->hps, 2);
    tw->StepSeconds(0.3f);
    EXPECT_EQ(LimbColor(c), es::Color::White()) << "two flashes take 0.5 s and end on the resting colour";

    c->DamageFrom(from); // 0.6 s
    EXPECT_EQ(c->hps, 1);
    EXPECT_FALSE(c->IsDead());
    tw->StepSeconds(0.3f);
    c->DamageFrom(from); // 0.9 s: 0.3 s after the last counted hit
    EXPECT_EQ(c->hps, 1);
    tw->StepSeconds(0.25f);
    c->DamageFrom(from); // 1.15 s
    EXPECT_TRUE(c->IsDead());
}

// No step runs between the three calls, so world time stands still. Only the first may count, even
// though the others come from another side or from none, and the ignored ones must stay silent
// too.
TEST_F(CharacterTest, TwoHitsInOneFrameCostOneHitPoint) {
    auto* c = MakeFigure<Character>("Figure", {0, 0, 0}, [](Character& f) { f.hps = 3; });
    c->DamageFrom({1, 0, 0});
    c->DamageFrom({-1, 0, 0});
    c->Damage();
    EXPECT_EQ(c->hps, 2);
    EXPECT_EQ(SoundRequests("Hit"), 1);
}

TEST_F(CharacterTest, OnlyThePlayersCharacterVibratesWhenHit) {
    auto* hero = MakeFigure<Character>("Hero", {0, 0, 0}, [](Character& f) {
        f.hps = 3;
        f.gameObject()->tag = "Player";
    });
    auto* foe = MakeFigure<Character>("Foe", {5, 0, 0}, [](Character& f) {
        f.hps = 3;
        f.gameObject()->tag = "EnemyKiller";
    });
    // The foe is hit first, while the pulse list is still empty, so a pulse caused by it could not
    // be mistaken for the hero's.
    foe->DamageFrom({6, 0, 0});
    EXPECT_TRUE(vibration()->Pulses().empty());
    hero->DamageFrom({1, 0, 0});
    ASSERT_EQ(vibration()->Pulses().size(), 1u);
    EXPECT_EQ(vibration()->Pulses()[0].strength, Ambit::VibrationManager::Strength::Heavy);
    hero->Damage(); // a plain hit has no direction and no haptics
    // The plain hit just above falls into the window of the hero's first hit. After 0.6 s the next
    // one costs a point, so a plain hit that counts is also shown to give no pulse.
    tw->StepSeconds(0.6f);
    hero->Damage();
    EXPECT_EQ(vibration()->Pulses().size(), 1u);
}

TEST_F(CharacterTest, ElectrocutionStunsForOneSecondThenKills) {
    auto* c = MakeFigure<Character>("Figure", {0, 0, 0}, [](Character& f) { f.hps = 5; });
    c->Electrocute();
    EXPECT_EQ(c->hps, 0);
    EXPECT_TRUE(c->IsDead()) << "dead from the shock on, though still standing";
    EXPECT_TRUE(c->animator->GetBool("Stun"));

    float lowestRed = 1;
    for (int i = 0; i < 15; ++i) { // 0.25 s: one flash to cyan and back
        tw->Step();
        lowestRed = std::min(lowestRed, LimbColor(c).r);
    }
    EXPECT_LT(lowestRed, 0.2f) << "the shock flashes cyan";

    // Comes 0.25 s after the first shock. If it restarted the second, the stun would last until
    // 1.25 s and the checks at 1.05 s would fail.
    c->Electrocute(); // a second shock within the second changes nothing
    EXPECT_TRUE(c->animator->GetBool("Stun"));
    tw->StepSeconds(0.6f); // 0.85 s after the shock
    EXPECT_TRUE(c->animator->enabled());
    EXPECT_TRUE(c->animator->GetBool("Stun"));
    EXPECT_TRUE(c->ragdoll->GetFirstRigidbody()->isKinematic());

    tw->StepSeconds(0.2f); // 1.05 s
    EXPECT_FALSE(c->animator->GetBool("Stun"));
    EXPECT_FALSE(c->animator->enabled());
    EXPECT_FALSE(c->ragdoll->GetFirstRigidbody()->isKinematic());
}

// The limit of 2 is inclusive and applies to rising as well as sinking: 2 and -2 count as falling,
// 1.99 and -1.99 do not.
TEST_F(CharacterTest, FallingFromAVerticalSpeedOfTwo) {
    struct Case {
        float vy;
        bool falling;
    };
    for (Case k :
         {Case{2.0f, true}, Case{-2.0f, true}, Case{1.99f, false}, Case{-1.99f, false}, Case{0, false}}) {
        auto* c = MakeFigure<Character>("Figure " + std::to_string(k.vy));
        // The fixture turns gravity off on the root body, so the speed set here is not changed by
        // gravity during the step.
        c->rbCharacter->velocity({0, k.vy, 0});
        tw->Step();
        EXPECT_EQ(c->animator->GetBool("Falling"), k.falling) << "vertical speed " << k.vy;
        es::Destroy(c->gameObject());
        // Lets the destroyed figure go before the next one is built at the same origin, where the
        // two capsules would overlap.
        tw->Step();
    }
}

TEST_F(CharacterTest, TheRagdollLeavesTheBodyOnItsOwnObjectAlone) {
    es::GameObject* go = tw->Create("Crate", level);
    auto* rb = go->AddComponent<es::Rigidbody>();
    auto* box = go->AddComponent<es::BoxCollider>();
    auto* ragdoll = go->AddComponent<Ragdoll>();
    rb->velocity({1, 0, 0});
    // False is the state in which a figure's limb is kinematic with the ragdoll off. The root's
    // own body and collider must not follow it, since they carry the living figure.
    ragdoll->EnableRagdoll(false);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(ragdoll->GetFirstRigidbody(), nullptr);
}

TEST_F(CharacterTest, TheShotKeyFrameFiresThePendingShotOnce) {
    auto* c = MakeFigure<Character>("Figure");
    int shots = 0;
    c->onShootProjectile().AddListener([&] { ++shots; });
    // Calls the method by name; true means that a component took the message. The direct call
    // after it finds the shot already spent, so the count stays 1.
    EXPECT_TRUE(c->gameObject()->SendMessage("KeyShootProjectile"));
    c->KeyShootProjectile();
    EXPECT_EQ(shots, 1);
}

} // namespace
} // namespace chars_test
