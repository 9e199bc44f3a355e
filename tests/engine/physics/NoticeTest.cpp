#include "PhysicsFixture.h"

#include "engine/core/World.h"

#include <cmath>
#include <vector>

using namespace es;
using namespace es::test;

namespace {

struct Heard {
    std::string what;
    int step;
    std::string other;
};
std::vector<Heard> heard;
int stepNow = 0;

// Records every notice it receives.
class Listener : public Behaviour {
public:
    Collision lastCollision;
    void Note(const char* what, Collider* other) {
        heard.push_back(
            {gameObject()->name + "." + what, stepNow, other ? other->gameObject()->name : "null"});
    }
    void OnTriggerEnter(Collider* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", c.collider);
        lastCollision = c;
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }
};

// Destroys or deactivates its own object on its first collision or trigger.
class SelfRemover : public Behaviour {
public:
    bool deactivate = false;
    void Gone() {
        if (deactivate)
            gameObject()->SetActive(false);
        else
            Destroy(gameObject());
    }
    void OnCollisionEnter(const Collision&) override { Gone(); }
    void OnTriggerEnter(Collider*) override { Gone(); }
};

// Listens by inheritance only: the overrides of its base still count for its own type.
class InheritedListener : public Listener {};

// Listens to collision stays only, keeping the last one's contacts.
class StayListener : public Behaviour {
public:
    int stays = 0;
    std::vector<ContactPoint> contacts;
    void OnCollisionStay(const Collision& c) override {
        ++stays;
        contacts = c.contacts;
    }
};

// Hears trigger notices and collision exits, none of which carry contact points.
class PointlessListener : public Behaviour {
public:
    void OnTriggerStay(Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider* o) override { Note("TriggerExit", o); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }

private:
    void Note(const char* what, Collider* other) {
        heard.push_back(
            {gameObject()->name + "." + what, stepNow, other ? other->gameObject()->name : "null"});
    }
};

class NoticeTest : public PhysicsTest {
protected:
    void SetUp() override {
        heard.clear();
        stepNow = 0;
    }
    void StepCounted(int n) {
        for (int i = 0; i < n; ++i) {
            ++stepNow;
            Steps(1);
        }
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& h : heard)
            n += h.what == what;
        return n;
    }
    int FirstStep(const std::string& what) const {
        for (auto& h : heard)
            if (h.what == what) return h.step;
        return -1;
    }
};

TEST_F(NoticeTest, TriggerEnterStayAndExitComeOnceEachInTheRightSteps) {
    auto* zone = tw.Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->size({2, 2, 2});
    box->isTrigger(true);
    zone->AddComponent<Listener>();
    auto* shot = Ball("Shot", {-3, 0, 0}, 0.25f, false);
    auto* rb = shot->GetComponent<Rigidbody>();
    rb->isKinematic(true);
    shot->AddComponent<Listener>();
    // 0.25 m per step along x: the ball (radius 0.25) touches [-1, 1] from x = -1.25 to 1.25.
    for (int i = 1; i <= 24; ++i) {
        rb->MovePosition({-3 + 0.25f * i, 0, 0});
        StepCounted(1);
    }
    EXPECT_EQ(Count("Zone.TriggerEnter"), 1);
    EXPECT_EQ(Count("Shot.TriggerEnter"), 1);
    EXPECT_EQ(Count("Zone.TriggerExit"), 1);
    int enter = FirstStep("Zone.TriggerEnter"), exit = FirstStep("Zone.TriggerExit");
    EXPECT_GE(enter, 7);
    EXPECT_LE(enter, 8);
    EXPECT_GE(exit, 17);
    EXPECT_LE(exit, 18);
    EXPECT_EQ(Count("Zone.TriggerStay"), exit - enter - 1);
    EXPECT_EQ(FirstStep("Zone.TriggerStay"), enter + 1);
    EXPECT_EQ(Count("Zone.CollisionEnter"), 0);
    EXPECT_EQ(heard.front().other, "Shot");
}

TEST_F(NoticeTest, TriggerExitWhenTheOtherSideIsDeactivated) {
    auto* zone = StaticSphere("Zone", {0, 0, 0}, 2, true);
    zone->AddComponent<Listener>();
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f, false);
    StepCounted(2);
    EXPECT_EQ(Count("Zone.TriggerEnter"), 1);
    ball->SetActive(false);
    StepCounted(1);
    EXPECT_EQ(Count("Zone.TriggerExit"), 1);
    EXPECT_EQ(FirstStep("Zone.TriggerExit"), 3);
    ball->SetActive(true);
    StepCounted(1);
    EXPECT_EQ(Count("Zone.TriggerEnter"), 2);
}

TEST_F(NoticeTest, CollisionCarriesRelativeSpeedAndNormal) {
    auto* ground = Ground();
    auto* groundEar = ground->AddComponent<Listener>();
    // Dropped from 1.25 m above contact: about 4.95 m/s at impact.
    auto* ball = Ball("Ball", {0, 1.75f, 0});
    auto* ear = ball->AddComponent<Listener>();
    StepCounted(60);
    ASSERT_EQ(Count("Ball.CollisionEnter"), 1);
    EXPECT_EQ(Count("Ground.CollisionEnter"), 1);
    const Collision& c = ear->lastCollision;
    EXPECT_NEAR(c.relativeVelocity.y, 4.95f, 0.25f);
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_EQ(c.GetContact(0).otherCollider, ground->GetComponent<Collider>());
    const Collision& g = groundEar->lastCollision;
    EXPECT_NEAR(g.relativeVelocity.y, -4.95f, 0.25f);
    EXPECT_NEAR(g.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(g.rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_GT(Count("Ball.CollisionStay"), 20);
    EXPECT_EQ(Count("Ball.CollisionExit"), 0);
}

TEST_F(NoticeTest, NoticesReachTheBodysObjectFromChildColliders) {
    Ground();
    auto* body = tw.Create("Body");
    body->transform()->position({0, 1, 0});
    body->AddComponent<Rigidbody>();
    body->AddComponent<Listener>();
    auto* foot = tw.Create("Foot", body->transform());
    foot->transform()->localPosition({0, -0.5f, 0});
    foot->AddComponent<BoxCollider>()->size({0.5f, 0.2f, 0.5f});
    foot->AddComponent<Listener>();
    StepCounted(50);
    EXPECT_EQ(Count("Body.CollisionEnter"), 1);
    EXPECT_EQ(Count("Foot.CollisionEnter"), 1);
}

TEST_F(NoticeTest, ListenersAddedLaterOrByInheritanceHearThePair) {
    Ground();
    auto* ball = Ball("Ball", {0, 0.5f, 0});
    StepCounted(5); // touching, with nobody listening yet
    ball->AddComponent<InheritedListener>();
    StepCounted(1);
    EXPECT_EQ(Count("Ball.CollisionEnter"), 0); // the pair was known before the listener came
    EXPECT_EQ(Count("Ball.CollisionStay"), 1);
    ball->transform()->position({0, 5, 0});
    StepCounted(1);
    EXPECT_EQ(Count("Ball.CollisionExit"), 1);
}

TEST_F(NoticeTest, ContactsReachTheOneSideThatListens) {
    Ground(); // no listener on the ground
    auto* box = tw.Create("Box");
    box->transform()->position({0, 0.5f, 0});
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    auto* ear = box->AddComponent<StayListener>();
    StepCounted(20);
    EXPECT_GT(ear->stays, 10);
    ASSERT_EQ(ear->contacts.size(), 4u); // resting flat: its four bottom corners
    for (const ContactPoint& p : ear->contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_NEAR(std::fabs(p.point.x), 0.5f, 0.05f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
    }
}

// Bullet tests a pair only while one side is awake; the level's static colliders sleep.
TEST_F(NoticeTest, SleepingBodiesKeepTheirContactsAndMeetMovedStaticColliders) {
    Ground();
    auto* ball = Ball("Ball", {0, 0.5f, 0});
    ball->AddComponent<Listener>();
    auto* rb = ball->GetComponent<Rigidbody>();
    StepCounted(200);
    ASSERT_TRUE(rb->IsSleeping());
    heard.clear();
    StepCounted(3);
    EXPECT_EQ(Count("Ball.CollisionStay"), 3); // still touching the ground while asleep

    // A static trigger and a static wall moved onto the sleeping ball are met in the next step.
    auto* zone = StaticSphere("Zone", {10, 0.5f, 0}, 1.0f, true);
    auto* wall = tw.Create("Wall");
    wall->transform()->position({-10, 0.5f, 0});
    wall->AddComponent<BoxCollider>();
    StepCounted(2);
    heard.clear();
    zone->transform()->position({0, 0.5f, 0});
    wall->transform()->position({0.8f, 0.5f, 0});
    StepCounted(1);
    EXPECT_EQ(Count("Ball.TriggerEnter"), 1);
    EXPECT_EQ(Count("Ball.CollisionEnter"), 1);
    StepCounted(2);
    EXPECT_EQ(Count("Ball.TriggerStay"), 2);
    EXPECT_EQ(Count("Ball.TriggerEnter"), 1);

    // A body that lands on the sleeping one wakes it.
    Ball("Drop", {0, 3, 0});
    for (int i = 0; i < 60 && rb->IsSleeping(); ++i)
        StepCounted(1);
    EXPECT_FALSE(rb->IsSleeping());
}

// A pair whose two sides slept through the step is kept as it was, without reading its contacts
// again, unless someone wants them; a static collider moved away still ends it.
TEST_F(NoticeTest, PairsThatSleepThroughAStepAreKeptUntilSomethingMoves) {
    Ground();
    auto* zone = StaticSphere("Zone", {0, 0.5f, 0}, 1.0f, true);
    zone->AddComponent<PointlessListener>();
    auto* ball = Ball("Ball", {0, 0.5f, 0});
    ball->AddComponent<PointlessListener>();
    auto* rb = ball->GetComponent<Rigidbody>();
    StepCounted(200);
    ASSERT_TRUE(rb->IsSleeping());
    heard.clear();
    StepCounted(5);
    EXPECT_EQ(Count("Ball.TriggerStay"), 5);
    EXPECT_EQ(Count("Zone.TriggerStay"), 5);
    EXPECT_EQ(heard.size(), 10u); // no exits

    heard.clear();
    zone->transform()->position({10, 0.5f, 0});
    StepCounted(2);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(Count("Ball.TriggerExit"), 1);
    EXPECT_EQ(Count("Zone.TriggerExit"), 1);
    EXPECT_EQ(heard.size(), 2u); // no more stays, still on the ground

    // A listener that wants the contacts gets them while the ball sleeps on.
    auto* ear = ball->AddComponent<StayListener>();
    StepCounted(1);
    EXPECT_EQ(ear->stays, 1);
    ASSERT_EQ(ear->contacts.size(), 1u);
    EXPECT_NEAR(ear->contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(ear->contacts[0].normal.y, 1.0f, 1e-3f);

    ball->transform()->position({0, 5, 0});
    StepCounted(1);
    EXPECT_EQ(Count("Ball.CollisionExit"), 1);
}

TEST_F(NoticeTest, LayerMatrixSuppressesContacts) {
    int power = LayerMask::NameToLayer("Power");
    ASSERT_GE(power, 0);
    auto* low = StaticSphere("Low", {0, 0, 0}, 0.5f);
    low->layer = power;
    low->AddComponent<Listener>();
    auto* high = Ball("High", {0, 2, 0});
    high->layer = power;
    high->AddComponent<Listener>();
    StepCounted(60);
    EXPECT_LT(high->transform()->position().y, -1.0f); // fell through
    EXPECT_TRUE(heard.empty());

    // Taking another layer at run time re-filters: now it lands.
    auto* again = Ball("Again", {0, 2, 0});
    again->layer = power;
    StepCounted(1);
    again->layer = 0;
    StepCounted(60);
    EXPECT_NEAR(again->transform()->position().y, 1.0f, 0.05f);
}

TEST_F(NoticeTest, DestroyingOrDeactivatingInsideItsOwnNoticeIsSafe) {
    auto* ground = Ground();
    ground->AddComponent<Listener>();
    auto* a = Ball("A", {-2, 0.6f, 0});
    a->AddComponent<SelfRemover>();
    auto* b = Ball("B", {2, 0.6f, 0});
    b->AddComponent<SelfRemover>()->deactivate = true;
    auto* zone = StaticSphere("Zone", {2, 0.6f, 0}, 1.0f, true);
    zone->AddComponent<SelfRemover>(); // B leaves through the zone's trigger, never reaching the ground
    auto* c = Ball("C", {6, 0.6f, 0});
    c->AddComponent<SelfRemover>()->deactivate = true;
    StepCounted(30);
    EXPECT_EQ(physics().BodyCount(), 0);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(tw.world.Find("Zone"), nullptr);
    EXPECT_EQ(tw.world.Find("A"), nullptr);
    EXPECT_EQ(Count("Ground.CollisionEnter"), 2);
    EXPECT_EQ(Count("Ground.CollisionExit"), 2);
    EXPECT_FALSE(tw.LogContains("OnCollision")); // no guarded failures
}

} // namespace
