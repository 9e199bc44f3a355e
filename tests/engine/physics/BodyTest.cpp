/*
 * Drives rigid bodies, colliders and character joints through short scenes and checks the poses,
 * velocities, counts and log lines that result. A typical test builds objects in the fixture's
 * world, advances it with Steps, then reads the outcome back through the transform or the
 * Rigidbody. The expected numbers assume steps of 0.02 s, so a different step length would break
 * most motion checks. Chain builds limbs for both the joint test and HashScene, which reduces a
 * whole simulated scene to one number for the determinism test at the end.
 */
#include "PhysicsFixture.h"

#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/testing/WorldHash.h"

using namespace es;
using namespace es::test;

namespace {

// 150 steps are 3 s, while the 2.5 m drop takes about 0.7 s, which leaves time to settle. A
// resting height of 0.5 is the ball's radius above a ground surface at y = 0.
TEST_F(PhysicsTest, BodyFallsAndRestsOnTheGround) {
    Ground();
    auto* ball = Ball("Ball", {0, 3, 0});
    Steps(150);
    auto* rb = ball->GetComponent<Rigidbody>();
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ball->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(PhysicsTest, CapsuleWithFrozenRotationStandsOnTheGround) {
    Ground();
    auto* c = tw.Create("Hero");
    c->transform()->position({0, 2, 0});
    auto* cap = c->AddComponent<CapsuleCollider>();
    // With height 2, a centre 1 above the origin puts the capsule's lowest point at the object's
    // own position, so a standing hero reads y = 0.
    cap->center({0, 1, 0});
    cap->height(2);
    cap->radius(0.4f);
    auto* rb = c->AddComponent<Rigidbody>();
    rb->constraints(RigidbodyConstraints::FreezeRotation);
    // Without the frozen rotation this spin of 5 rad/s about x and z would topple the capsule.
    rb->AddTorque({5, 0, 5}, ForceMode::VelocityChange);
    Steps(120);
    EXPECT_NEAR(c->transform()->position().y, 0.0f, 0.03f);
    EXPECT_LT(Q::Angle(c->transform()->rotation(), Q::identity), 0.5f);
}

// One row of the table below. The torque flag decides both which call applies the amount and which
// velocity is compared with the expected one.
struct ForceCase {
    const char* name;
    bool torque;
    ForceMode mode;
    Vec3 amount;
    Vec3 expected; // velocity (or angular velocity) after one step, mass 2, no gravity
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, GivesTheVelocityChangeItPromises) {
    const ForceCase& c = GetParam();
    auto* b = tw.Create("Box");
    b->AddComponent<BoxCollider>()->size({1, 1, 1});
    auto* rb = b->AddComponent<Rigidbody>();
    rb->useGravity(false);
    rb->mass(2);
    // Angular drag would shrink the spin during the step, and the torque rows expect undamped
    // values within 1e-4.
    rb->angularDrag(0);
    Steps(1);
    if (c.torque)
        rb->AddTorque(c.amount, c.mode);
    else
        rb->AddForce(c.amount, c.mode);
    Steps(1);
    Vec3 got = c.torque ? rb->angularVelocity() : rb->velocity();
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.name;
    EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.name;
    // Taken once: the next step keeps the velocity.
    Steps(1);
    Vec3 after = c.torque ? rb->angularVelocity() : rb->velocity();
    EXPECT_NEAR(glm::length(after - got), 0.0f, 1e-4f) << c.name;
}

// Inertia of a 2 kg unit cube: m * (1 + 1) / 12 = 1/3 about each axis.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"force", false, ForceMode::Force, {10, 0, 0}, {0.1f, 0, 0}},
                      ForceCase{"acceleration", false, ForceMode::Acceleration, {0, 10, 0}, {0, 0.2f, 0}},
                      ForceCase{"impulse", false, ForceMode::Impulse, {0, 0, 10}, {0, 0, 5}},
                      ForceCase{"velocity change", false, ForceMode::VelocityChange, {3, -4, 0}, {3, -4, 0}},
                      ForceCase{
                          "torque velocity change", true, ForceMode::VelocityChange, {0, 2, 0}, {0, 2, 0}},
                      ForceCase{"torque acceleration", true, ForceMode::Acceleration, {0, 0, 50}, {0, 0, 1}},
                      ForceCase{"torque impulse", true, ForceMode::Impulse, {1, 0, 0}, {3, 0, 0}},
                      ForceCase{"torque force", true, ForceMode::Force, {0, 10, 0}, {0, 0.6f, 0}}),
    [](const auto& info) {
        // googletest accepts only letters, digits and underscores in a parameter name, so "torque
        // impulse" becomes "torque_impulse". The names must also stay unique within the suite.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(PhysicsTest, ImpulseAtAPointAlsoSpinsTheBody) {
    auto* b = tw.Create("Limb");
    b->AddComponent<BoxCollider>()->size({1, 1, 1});
    auto* rb = b->AddComponent<Rigidbody>();
    rb->useGravity(false);
    Steps(1);
    // Seen from z = -5, the nearest point of the unit cube at the origin is the middle of its face
    // at z = -0.5.
    Vec3 hitAt = rb->ClosestPoint({0, 0, -5});
    EXPECT_NEAR(hitAt.z, -0.5f, 1e-4f);
    // The point lies at (0, 0.5, -0.5) from the centre, so the unit impulse along x adds an
    // angular impulse of (0, -0.5, -0.5). With 1 kg and an inertia of 1/6 that is about 4.2 rad/s
    // before damping, far above the 0.5 asked for.
    rb->AddForceAtPosition({1, 0, 0}, hitAt + Vec3(0, 0.5f, 0), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    EXPECT_GT(glm::length(rb->angularVelocity()), 0.5f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesADynamicBody) {
    auto* pusher = tw.Create("Pusher");
    pusher->AddComponent<BoxCollider>()->size({1, 1, 1});
    auto* krb = pusher->AddComponent<Rigidbody>();
    krb->isKinematic(true);
    auto* box = Ball("Pushed", {1.2f, 0, 0}, 0.5f, false);
    Steps(1);
    // Each target is set before the step that carries it out, 0.05 m further on, which amounts to
    // 2.5 m/s. The surfaces start 0.2 m apart, so the pusher reaches the ball around the fourth
    // step.
    for (int i = 1; i <= 30; ++i) {
        krb->MovePosition({0.05f * i, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.5f, 1e-4f);
    EXPECT_GT(box->transform()->position().x, 1.9f);
    EXPECT_GT(box->GetComponent<Rigidbody>()->velocity().x, 0.5f);
}

// For a dynamic body the jump of 3 m must not turn into speed. The body lands on the target and
// its own velocity still acts in that step, which gives z = 1 * 0.02 = 0.02.
TEST_F(PhysicsTest, DynamicMovePositionTeleportsAndKeepsVelocity) {
    auto* b = Ball("Hero", {0, 5, 0}, 0.5f, false);
    auto* rb = b->GetComponent<Rigidbody>();
    rb->velocity({0, 0, 1});
    rb->MovePosition({3, 5, 0});
    rb->MoveRotation(Q::Euler(0, 90, 0));
    Steps(1);
    EXPECT_NEAR(b->transform()->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(b->transform()->position().z, 0.02f, 1e-4f);
    EXPECT_LT(Q::Angle(b->transform()->rotation(), Q::Euler(0, 90, 0)), 0.01f);
}

TEST_F(PhysicsTest, GameCodeMovingATransformTeleportsTheBody) {
    auto* b = Ball("Ball", {0, 0, 0}, 0.5f, false);
    Steps(1);
    // Written between steps, so the next step has to take the new pose over from the transform
    // instead of putting the body's old one back.
    b->transform()->position({4, 1, 0});
    Steps(1);
    EXPECT_NEAR(b->GetComponent<Rigidbody>()->position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(b->transform()->position().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, SwitchingKinematicAndGravityAtRunTime) {
    auto* b = Ball("Shot", {0, 10, 0});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->isKinematic(true);
    Steps(10);
    EXPECT_NEAR(b->transform()->position().y, 10.0f, 1e-5f);
    rb->isKinematic(false);
    rb->useGravity(false);
    rb->velocity({1, 0, 0});
    Steps(10);
    EXPECT_NEAR(b->transform()->position().y, 10.0f, 1e-4f);
    // 1 m/s over ten steps of 0.02 s is 0.2 m.
    EXPECT_NEAR(b->transform()->position().x, 0.2f, 1e-3f);
    rb->useGravity(true);
    Steps(10);
    // Each step updates the velocity before the position, so ten steps fall about 9.81 * 0.02 *
    // 0.02 * 55 = 0.216 m, to 9.784. The continuous formula gives only 0.196 m and would miss this
    // bound, so it depends on the step size.
    EXPECT_LT(b->transform()->position().y, 9.8f);
}

TEST_F(PhysicsTest, DepenetrationIsCappedByTheBody) {
    Ground();
    auto* slow = Ball("Slow", {-3, 0.0f, 0}); // half sunk in the ground
    auto* fast = Ball("Fast", {3, 0.0f, 0});
    // At 0.5 m/s, three steps can push the ball out by only about 0.03 m, well under the 0.12
    // limit. The other ball's cap is too high to matter here.
    slow->GetComponent<Rigidbody>()->maxDepenetrationVelocity(0.5f);
    fast->GetComponent<Rigidbody>()->maxDepenetrationVelocity(100);
    Steps(3);
    float ySlow = slow->transform()->position().y, yFast = fast->transform()->position().y;
    EXPECT_LT(ySlow, 0.12f);
    EXPECT_GT(yFast, ySlow + 0.05f);
}

TEST_F(PhysicsTest, BadInputIsReportedOnceAndMadeSafe) {
    Ground();
    auto* heavy = tw.Create("Weightless");
    heavy->transform()->position({0, 5, 0});
    heavy->AddComponent<SphereCollider>();
    auto* rb = heavy->AddComponent<Rigidbody>();
    // Zero gets past the setter, unlike the negative mass in the setter test below, and is
    // reported in the log instead. The body then hangs at y = 5 rather than falling.
    rb->mass(0);
    auto* flat = tw.Create("Flat");
    flat->AddComponent<BoxCollider>()->size({1, 0, 1});
    auto* neg = tw.Create("Negative");
    neg->AddComponent<SphereCollider>()->radius(-1);
    auto* empty = tw.Create("Empty");
    empty->AddComponent<MeshCollider>();
    auto* lonely = tw.Create("Lonely");
    lonely->AddComponent<Rigidbody>();
    lonely->AddComponent<CharacterJoint>();
    // Ten steps show that each fault is logged once and not again on every step.
    Steps(10);
    EXPECT_NEAR(heavy->transform()->position().y, 5.0f, 1e-5f); // kept kinematic
    EXPECT_EQ(tw.LogCount("mass must be positive"), 1);
    EXPECT_TRUE(tw.LogContains("(Weightless)"));
    EXPECT_EQ(tw.LogCount("box size must be positive"), 1);
    EXPECT_EQ(tw.LogCount("sphere radius must be positive"), 1);
    EXPECT_EQ(tw.LogCount("no triangles"), 1);
    EXPECT_EQ(tw.LogCount("no connected body"), 1);
    EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 3).size() >= 1); // the ground only, and no crash

    auto* ball = Ball("Ball", {5, 3, 0});
    auto* brb = ball->GetComponent<Rigidbody>();
    float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN that reached the simulation would spread into the position. After these three calls
    // the ball must simply go on falling straight down, still at x = 5.
    brb->AddForce({nan, 0, 0}, ForceMode::Impulse);
    brb->velocity({0, nan, 0});
    brb->MovePosition({nan, nan, nan});
    Steps(5);
    EXPECT_TRUE(tw.LogContains("refused a force that is not finite"));
    EXPECT_TRUE(tw.LogContains("refused a velocity that is not finite"));
    Vec3 p = ball->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, ChildCollidersFormTheNearestBodysCompound) {
    auto* body = tw.Create("Body");
    auto* rb = body->AddComponent<Rigidbody>();
    rb->useGravity(false);
    auto* arm = tw.Create("Arm", body->transform());
    arm->transform()->localPosition({2, 0, 0});
    auto* armBox = arm->AddComponent<BoxCollider>();
    auto* loose = tw.Create("Loose");
    loose->transform()->position({0, 0, 10});
    auto* looseBox = loose->AddComponent<BoxCollider>();
    Steps(1);
    EXPECT_EQ(armBox->attachedRigidbody(), rb);
    EXPECT_EQ(looseBox->attachedRigidbody(), nullptr);
    // The body has no collider of its own, so the arm's box alone sets the centre of mass, at x =
    // 2.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-4f);

    // Re-parent the loose box under the body: both compounds are rebuilt.
    loose->transform()->SetParent(body->transform(), true);
    Steps(1);
    EXPECT_EQ(looseBox->attachedRigidbody(), rb);
    // Two equal boxes at z = 0 and z = 10 average to 5.
    EXPECT_NEAR(rb->worldCenterOfMass().z, 5.0f, 1e-4f);
    arm->transform()->SetParent(nullptr, true);
    Steps(1);
    EXPECT_EQ(armBox->attachedRigidbody(), nullptr);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.0f, 1e-4f);

    // Spinning the body carries the child collider along.
    rb->angularVelocity({0, PI / 2, 0});
    Steps(50);
    Vec3 lp = loose->transform()->position();
    EXPECT_NEAR(glm::length(Vec3(lp.x, 0, lp.z)), 10.0f, 0.05f);
    EXPECT_NEAR(looseBox->bounds().center.x, lp.x, 1e-3f);
}

TEST_F(PhysicsTest, LifecycleAddsAndRemovesBodies) {
    auto* a = Ball("A", {0, 0, 0}, 0.5f, false);
    auto* b = Ball("B", {3, 0, 0}, 0.5f, false);
    Steps(1);
    EXPECT_EQ(physics().BodyCount(), 2);
    EXPECT_EQ(physics().ColliderCount(), 2);
    a->SetActive(false);
    // Deactivating takes the body out at once, with no step in between, and reactivating puts it
    // back just as directly.
    EXPECT_EQ(physics().BodyCount(), 1);
    EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 0.1f).empty());
    a->SetActive(true);
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
    // Unlike SetActive, the destroyed object is given a step before the counts are read.
    Destroy(b);
    Steps(1);
    EXPECT_EQ(physics().BodyCount(), 1);
    EXPECT_EQ(physics().ColliderCount(), 1);
    a->GetComponent<Rigidbody>()->enabled(false); // the collider stays, now static
    EXPECT_EQ(physics().BodyCount(), 0);
    EXPECT_EQ(a->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, TemplateComponentsNeverTouchThePhysics) {
    // Built directly rather than through the world, as a template's objects are. The missing
    // PhysicsWorld service proves the components left the world alone, so nothing in this test may
    // step the world or query its physics first.
    GameObject loose("Template");
    loose.AddComponent<Rigidbody>();
    loose.AddComponent<SphereCollider>()->radius(2);
    EXPECT_EQ(tw.world.FindService<PhysicsWorld>(), nullptr);
}

TEST_F(PhysicsTest, SettersRefuseBadValuesAndKeepTheOldOne) {
    auto* rb = tw.Create("Crate")->AddComponent<Rigidbody>();
    rb->mass(2);
    rb->drag(0.5f);
    rb->angularDrag(0.25f);
    float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Setter and getter share one name, so the member pointer types pick the right overload for
    // each entry. The last row keeps 10, a value never set here: it relies on the property's
    // default.
    struct Case {
        void (Rigidbody::*set)(float);
        float (Rigidbody::*get)() const;
        float bad;
        float kept;
        const char* property;
    } cases[] = {
        {&Rigidbody::mass, &Rigidbody::mass, nan, 2, "Rigidbody.mass"},
        {&Rigidbody::mass, &Rigidbody::mass, -1, 2, "Rigidbody.mass"},
        {&Rigidbody::mass, &Rigidbody::mass, inf, 2, "Rigidbody.mass"},
        {&Rigidbody::drag, &Rigidbody::drag, -0.1f, 0.5f, "Rigidbody.drag"},
        {&Rigidbody::angularDrag, &Rigidbody::angularDrag, nan, 0.25f, "Rigidbody.angularDrag"},
        {&Rigidbody::maxDepenetrationVelocity, &Rigidbody::maxDepenetrationVelocity, -3, 10,
         "Rigidbody.maxDepenetrationVelocity"},
    };
    for (auto& c : cases) {
        // Several rows use the same property, so an old refusal left in the log could satisfy the
        // check for a later row.
        Log::ClearLines();
        (rb->*c.set)(c.bad);
        EXPECT_EQ((rb->*c.get)(), c.kept) << c.property;
        EXPECT_TRUE(tw.LogContains(std::string(c.property) + " on 'Crate' refused")) << c.property;
    }
}

TEST_F(PhysicsTest, ContentOutsideAFieldsRangeIsRefusedAtLoad) {
    for (const char* field : {"\"mass\": -1", "\"drag\": -2", "\"maxDepenetrationVelocity\": -1"}) {
        std::string json = std::string(R"({"components": [{"type": "Rigidbody", )") + field + "}]}";
        try {
            Template::FromJson(json, "crate.prefab.json");
            // Reached only when the bad value loads without throwing. ADD_FAILURE does not end the
            // test, so the remaining fields are still tried.
            ADD_FAILURE() << field;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "crate.prefab.json");
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(e.jsonPath.rfind("/components/0/", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find("a number from 0 to"), std::string::npos) << e.what();
        }
    }
}

TEST_F(PhysicsTest, ContentNamesTheFields) {
    tw.LoadSceneJson(R"({"roots": [
        {"name": "Shot", "layer": "Power", "position": [0, 4, 0], "components": [
            {"type": "SphereCollider", "radius": 0.25, "isTrigger": true, "material": {"bounciness": 0.5}},
            {"type": "Rigidbody", "mass": 3, "useGravity": false, "isKinematic": true,
             "constraints": ["FreezeRotation", "FreezePositionY"], "maxDepenetrationVelocity": 2}]},
        {"name": "Hero", "components": [
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 1, "center": [0, 0.9, 0]},
            {"type": "Rigidbody"},
            {"type": "CharacterJoint", "connectedBody": {"ref": "Shot"}, "swing1Limit": 30}]}]})");
    auto* shot = tw.world.Find("Shot");
    auto* rb = shot->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(rb->useGravity());
    EXPECT_EQ(rb->constraints(),
              RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    auto* sc = shot->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sc->radius(), 0.25f);
    EXPECT_TRUE(sc->isTrigger());
    EXPECT_FLOAT_EQ(sc->material().bounciness, 0.5f);
    auto* hero = tw.world.Find("Hero");
    EXPECT_FLOAT_EQ(hero->GetComponent<CapsuleCollider>()->height(), 1.8f);
    // The reference names an object, yet it must resolve to that object's Rigidbody, the same
    // instance as rb.
    EXPECT_EQ(hero->GetComponent<CharacterJoint>()->connectedBody.Get(), rb);
    Steps(1);
    EXPECT_TRUE(hero->GetComponent<CharacterJoint>()->IsBuilt());
}

// A chain of limbs, each jointed to the one above, dropped on the ground.
std::vector<GameObject*> Chain(TestWorld& tw, int n) {
    std::vector<GameObject*> limbs;
    for (int i = 0; i < n; ++i) {
        auto* l = tw.Create("Limb" + std::to_string(i));
        // The capsules are 0.6 long and lie along x, so a spacing of 0.6 would make straight limbs
        // meet end to end. Each one is tilted 10 degrees more than the last, which leaves the
        // first two ends about 0.05 apart.
        l->transform()->position({0.6f * i, 3, 0});
        l->transform()->rotation(Q::Euler(0, 0, 10.0f * i));
        auto* c = l->AddComponent<CapsuleCollider>();
        c->direction(0);
        c->radius(0.15f);
        c->height(0.6f);
        auto* rb = l->AddComponent<Rigidbody>();
        rb->mass(2);
        // The first limb has nothing to hang from, so n limbs get n - 1 joints. The new limb is
        // appended only at the end of the loop, which keeps limbs.back() pointing at the previous
        // one here.
        if (i > 0) {
            auto* j = l->AddComponent<CharacterJoint>();
            j->connectedBody = limbs.back()->GetComponent<Rigidbody>();
            j->anchor = {-0.3f, 0, 0};
        }
        limbs.push_back(l);
    }
    return limbs;
}

TEST_F(PhysicsTest, JointedChainFallsAndStaysConnected) {
    Ground();
    auto limbs = Chain(tw, 5);
    // Distance between the left end of limb i and the right end of the one before it, so i must be
    // at least 1.
    auto gap = [&](size_t i) {
        return Distance(limbs[i]->transform()->TransformPoint({-0.3f, 0, 0}),
                        limbs[i - 1]->transform()->TransformPoint({0.3f, 0, 0}));
    };
    // The leading 0 is a placeholder that lets start[i] line up with joint i. The gaps have to be
    // measured before the first step moves anything.
    std::vector<float> start{0};
    for (size_t i = 1; i < limbs.size(); ++i)
        start.push_back(gap(i));
    Steps(1);
    EXPECT_EQ(physics().JointCount(), 4);
    // A sideways kick of 8 m/s to the middle limb strains the joints on both sides of it.
    limbs[2]->GetComponent<Rigidbody>()->AddForce({0, 0, 8}, ForceMode::VelocityChange);
    Steps(150);
    for (size_t i = 1; i < limbs.size(); ++i) {
        // Each joint holds the anchors as they were placed (the limbs start a little apart).
        EXPECT_LT(std::fabs(gap(i) - start[i]), 0.05f) << "joint " << i;
        EXPECT_LT(limbs[i]->transform()->position().y, 0.6f) << "limb " << i << " fell";
    }
}

// Builds a world of its own on every call, so one run cannot influence the next. The scene uses no
// random numbers: each pose follows from the index.
uint64_t HashScene(int steps) {
    TestWorld tw;
    auto* g = tw.Create("Ground");
    g->transform()->position({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size({30, 1, 30});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        auto* o = tw.Create("B" + std::to_string(i));
        // For example, i = 5 is placed at x = 1 * 0.7 - 1 = -0.3, y = 1 + 3 = 4 and z = 2 * 0.4 =
        // 0.8.
        o->transform()->position({(i % 4) * 0.7f - 1, 1 + i * 0.6f, (i % 3) * 0.4f});
        o->transform()->rotation(Q::Euler(i * 7.0f, i * 13.0f, 0));
        if (i % 2)
            o->AddComponent<BoxCollider>()->size({0.6f, 0.4f, 0.8f});
        else
            o->AddComponent<SphereCollider>()->radius(0.3f);
        bodies.push_back(o->AddComponent<Rigidbody>());
    }
    for (auto& l : Chain(tw, 4))
        bodies.push_back(l->GetComponent<Rigidbody>());
    tw.Step(steps, 0.02f);
    WorldHash h;
    h.AddScene(tw.world);
    // Velocities are added body by body in creation order: the 24 loose bodies, then the 4 limbs.
    // Changing that order or the values fed in can change the result even when the motion is the
    // same.
    for (auto* rb : bodies) {
        Vec3 v = rb->velocity(), w = rb->angularVelocity();
        for (float f : {v.x, v.y, v.z, w.x, w.y, w.z})
            h.AddFloat(f);
    }
    return h.Value();
}

// A pile of boxes, balls and a jointed chain after 20 seconds, pinned: the same scene must end in the
// same state in every run of this build. When the physics is meant to change, update the constant and
// say why in the commit.
TEST(PhysicsDeterminism, TheSameSceneEndsInThePinnedState) {
    // Depends on Chain as well as HashScene, so editing the limbs for the joint test also calls
    // for a new value.
    constexpr uint64_t PINNED = 0x67b773094880a501ull;
    uint64_t a = HashScene(1000);
    // A mismatch prints the new hash in hexadecimal, ready to be copied into the constant.
    EXPECT_EQ(a, PINNED) << std::hex << a;
    EXPECT_EQ(HashScene(1000), a); // and again in the same process
    EXPECT_NE(HashScene(999), a);  // the hash does see the state
}

} // namespace
