/*
 * Checks overlap, ray and closest-point queries against a small row of spheres whose distances can
 * be worked out by hand. SetUp puts four static spheres of radius 0.5 on the x axis and steps the
 * world once; the tests then query them, some adding objects of their own. Expected lists depend
 * on distance first and creation order second, so moving a sphere or reordering SetUp changes the
 * results. Queries go through both the world's PhysicsWorld and the static Physics calls.
 */
#include "PhysicsFixture.h"

using namespace es;
using namespace es::test;

namespace {

using NameList = std::vector<std::string>;

class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        // This is a layer index, not a mask: the tests shift 1u by it to build masks.
        enemy = LayerMask::NameToLayer("Enemy");
        near_ = StaticSphere("Near", {1, 0, 0});
        far_ = StaticSphere("Far", {3, 0, 0});
        trig = StaticSphere("Trigger", {2, 0, 0}, 0.5f, true);
        other = StaticSphere("Enemy", {-2, 0, 0});
        other->layer = enemy;
        Steps(1);
    }
    // Keeps the order of the colliders, so comparing the names also checks the sorting.
    std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (auto* c : cs)
            n.push_back(c->gameObject()->name);
        return n;
    }
    int enemy = -1;
    GameObject *near_, *far_, *trig, *other;
};

TEST_F(QueryTest, OverlapSphereHonoursMaskTriggersAndOrder) {
    // Centre distances from the origin are Near 1, Trigger 2, Enemy 2 and Far 3. Trigger comes
    // before Enemy because SetUp created it first.
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 3)), (NameList{"Near", "Trigger", "Enemy", "Far"}));
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 3, LayerMask::Everything(),
                                            QueryTriggerInteraction::Ignore)),
              (NameList{"Near", "Enemy", "Far"}));
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 3, LayerMask::GetMask({"Enemy"}))),
              (NameList{"Enemy"}));
    // Inverting the single layer bit selects every layer but Enemy.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3, LayerMask(~(1u << enemy)))),
              (NameList{"Near", "Trigger", "Far"}));
    // Equal distances: creation order.
    EXPECT_EQ(Names(physics().OverlapSphere({2, 0, 0}, 0.6f, LayerMask::Everything(),
                                            QueryTriggerInteraction::Ignore)),
              (NameList{"Near", "Far"}));
    // The sphere reaches down to y 4, well above the row's top at y 0.5.
    EXPECT_TRUE(physics().OverlapSphere({0, 5, 0}, 1).empty());
}

TEST_F(QueryTest, OverlapSphereNonAllocKeepsTheNearest) {
    Collider* buf[2] = {nullptr, nullptr};
    // Four colliders match but the buffer holds two, so the result is the number written, not the
    // number found.
    int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 3, buf, 2);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(buf[0]->gameObject(), near_);
    EXPECT_EQ(buf[1]->gameObject(), trig);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3, buf, 0), 0);
}

TEST_F(QueryTest, RaycastFindsTheNearestHitThatPasses) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), other);
    // Enemy is centred at x -2, so its surface faces the ray at -2.5, and -10 to -2.5 is 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, -2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, other->transform());

    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit, 100, LayerMask(~(1u << enemy))));
    EXPECT_EQ(hit.collider->gameObject(), near_);
    // A ray of length 7 ends at x -3, half a unit short of Enemy.
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 7.0f));

    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), far_);
    // At x 2 this ray passes between Near, which ends at 1.5, and Far, which starts at 2.5.
    // Trigger is all it can meet, so ignoring triggers leaves no hit.
    ASSERT_TRUE(Physics::Raycast({2, 0, 5}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), trig);
    EXPECT_FALSE(Physics::Raycast({2, 0, 5}, {0, 0, -1}, hit, std::numeric_limits<float>::infinity(),
                                  DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)); // no direction
}

TEST_F(QueryTest, RaycastAllIsOrderedAndReportsBodies) {
    auto* body = tw.Create("Body");
    body->transform()->position({6, 0, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->isKinematic(true);
    auto* part = tw.Create("Part", body->transform());
    // The part lands at x 6 + 2 = 8. Its unit box starts at 7.5, which is 17.5 from the ray's
    // origin.
    part->transform()->localPosition({2, 0, 0});
    part->AddComponent<BoxCollider>();
    auto hits = Physics::RaycastAll({-10, 0, 0}, {1, 0, 0});
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.collider->gameObject()->name);
    EXPECT_EQ(names, (NameList{"Enemy", "Near", "Trigger", "Far", "Part"}));
    EXPECT_EQ(hits.back().rigidbody, rb);
    // For a collider under a Rigidbody the hit gives the body's transform, not that of the child
    // holding the collider.
    EXPECT_EQ(hits.back().transform, body->transform());
    EXPECT_NEAR(hits.back().distance, 17.5f, 1e-3f);
}

TEST_F(QueryTest, MovedStaticCollidersAndClosestPoints) {
    near_->transform()->position({0, 10, 0});
    // The step comes between moving the static sphere and querying it at its new place.
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), near_);
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);

    auto* cap = tw.Create("Capsule");
    cap->transform()->position({0, 0, 10});
    cap->transform()->localScale({2, 2, 2});
    auto* cc = cap->AddComponent<CapsuleCollider>(); // radius 1, height 4 after scaling
    // The capsule reaches 2 above its centre at y 0, so a point straight above is pulled down to y
    // 2.
    Vec3 p = cc->ClosestPoint({0, 10, 10});
    EXPECT_NEAR(p.y, 2.0f, 1e-3f);
    EXPECT_NEAR(cc->ClosestPoint({5, 0, 10}).x, 1.0f, 1e-3f);
    EXPECT_EQ(cc->ClosestPoint({0, 0.5f, 10}), Vec3(0, 0.5f, 10)); // inside
    Bounds b = cc->bounds();
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-3f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-3f);
}

TEST_F(QueryTest, MeshCollidersCollideAndAnswerQueries) {
    auto* floor = tw.Create("Floor");
    floor->transform()->position({0, -5, 0});
    // Both triangles are wound so that their edge cross product points up, the side the ray and
    // the ball come from.
    floor->AddComponent<MeshCollider>()->SetTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                      {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    // With x equal to z the ray hits the diagonal the two triangles share, so a gap along that
    // edge would show here. The ball drops on the same diagonal.
    ASSERT_TRUE(Physics::Raycast({0.5f, -1, 0.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), floor);
    EXPECT_NEAR(hit.point.y, -5.0f, 1e-3f);
    auto* ball = Ball("Ball", {1, -3, 1});
    // 100 steps are 2 seconds. The ball then rests with its centre one radius above the floor: -5
    // + 0.5 = -4.5.
    Steps(100);
    EXPECT_NEAR(ball->transform()->position().y, -4.5f, 0.05f);
    EXPECT_EQ(Names(physics().OverlapSphere({4, -4.5f, 4}, 0.6f)), (NameList{"Floor"}));
}

} // namespace
