/*
 * Pins the rotation conventions to concrete vectors and checks that the random generator repeats
 * from a seed and keeps its bounds.
 */
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace es;

TEST(Math, LeftHandedConventions) {
    // A positive quarter turn about y carries forward onto +x, which fixes the handedness and
    // shows that angles are in degrees.
    Vec3 v = Q::Euler(0, 90, 0) * V3::forward;
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
    Quat q = Q::LookRotation(Vec3(1, 0, 1));
    Vec3 f = q * V3::forward;
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR((q * V3::up).y, 1, 1e-5);
    Vec3 e = Q::ToEuler(Q::Euler(30, 45, 10));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

TEST(Random, RangesAndDeterminism) {
    Random::InitState(7);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 1000; ++i) {
        int r = Random::Range(3, 6);
        ASSERT_GE(r, 3);
        ASSERT_LT(r, 6);
        seen[r - 3]++;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // A thousand draws over three values average 333 each, so 250 leaves room for chance.
    for (int s : seen)
        EXPECT_GT(s, 250);
    Random::InitState(7);
    int a = Random::Range(0, 1000000);
    Random::InitState(7);
    EXPECT_EQ(a, Random::Range(0, 1000000));
    EXPECT_EQ(Random::Range(5, 5), 5);
}
