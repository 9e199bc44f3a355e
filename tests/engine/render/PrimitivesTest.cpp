// Generated meshes: closed where they should be, wound outwards, with unit normals that agree
// with the winding.
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace es {
namespace {

struct ShapeCase {
    const char* name;
    std::function<MeshPtr()> make;
    bool closed;
    float volume; // expected enclosed volume (closed shapes), within a few per cent
};

// Positions welded on a fine grid, so vertices split for normals or uvs count as one.
using Key = std::tuple<long, long, long>;
Key Weld(Vec3 p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AreWellFormed) {
    const ShapeCase& sc = GetParam();
    MeshPtr m = sc.make();
    ASSERT_GT(m->TriangleCount(), 0);
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->uvs.size(), m->positions.size());

    std::map<Key, int> ids;
    auto id = [&](uint32_t i) { return ids.emplace(Weld(m->positions[i]), int(ids.size())).first->second; };
    std::map<std::pair<int, int>, int> directed;
    double volume = 0;
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        uint32_t a = m->indices[t], b = m->indices[t + 1], c = m->indices[t + 2];
        Vec3 pa = m->positions[a], pb = m->positions[b], pc = m->positions[c];
        Vec3 face = glm::cross(pb - pa, pc - pa);
        ASSERT_GT(glm::length(face), 1e-7f) << sc.name << ": degenerate triangle " << t / 3;
        // Winding and normals agree: the face's normal points the way its vertex normals do.
        Vec3 avg = m->normals[a] + m->normals[b] + m->normals[c];
        EXPECT_GT(glm::dot(face, avg), 0)
            << sc.name << ": triangle " << t / 3 << " is wound against its normals";
        volume += double(glm::dot(pa, glm::cross(pb, pc))) / 6.0;
        int ia = id(a), ib = id(b), ic = id(c);
        ++directed[{ia, ib}];
        ++directed[{ib, ic}];
        ++directed[{ic, ia}];
    }
    for (const Vec3& n : m->normals)
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f) << sc.name;

    if (sc.closed) {
        // Watertight and consistent: every edge is used once each way.
        for (auto& [edge, count] : directed) {
            ASSERT_EQ(count, 1) << sc.name << ": edge used " << count << " times the same way";
            auto back = directed.find({edge.second, edge.first});
            ASSERT_TRUE(back != directed.end()) << sc.name << ": open edge";
        }
        EXPECT_NEAR(volume, sc.volume, sc.volume * 0.05)
            << sc.name << ": positive volume means wound outwards";
    }
}

constexpr float PI_F = 3.14159265f;

INSTANTIATE_TEST_SUITE_P(
    Primitives, Shapes,
    ::testing::Values(
        ShapeCase{"Box", [] { return Primitives::Box(); }, true, 1.0f},
        ShapeCase{"FlatBox",
                  [] {
                      return Primitives::Box({2, 0.5f, 1});
                  },
                  true, 1.0f},
        ShapeCase{"Sphere", [] { return Primitives::Sphere(); }, true, 4.0f / 3.0f * PI_F * 0.125f},
        ShapeCase{"Capsule", [] { return Primitives::Capsule(); }, true,
                  PI_F * 0.25f * 1.0f + 4.0f / 3.0f * PI_F * 0.125f},
        ShapeCase{"Cylinder", [] { return Primitives::Cylinder(); }, true, PI_F * 0.25f * 2.0f},
        ShapeCase{"Cone", [] { return Primitives::Cone(); }, true, PI_F * 0.25f / 3.0f},
        ShapeCase{"RoundedBox",
                  [] {
                      return Primitives::RoundedBox({1, 1, 1}, 0.1f, 4);
                  },
                  true,
                  // the box minus its edges' and corners' rounding
                  1.0f - (12 * 0.8f * (0.01f - PI_F * 0.01f / 4)) - (8 * (0.001f - PI_F * 0.001f / 6))},
        ShapeCase{"Plane", [] { return Primitives::Plane(); }, false, 0},
        ShapeCase{"Quad", [] { return Primitives::Quad(); }, false, 0}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST(Primitives, OpenShapesFaceTheWayTheContentExpects) {
    EXPECT_EQ(Primitives::Plane()->normals[0], V3::up);
    EXPECT_EQ(Primitives::Quad()->normals[0], V3::back); // towards a camera looking along +z
    Bounds b = Primitives::Capsule()->bounds();
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-3f);
}

TEST(Primitives, NamedGivesSharedMeshesAndNullForUnknown) {
    EXPECT_EQ(Primitives::Named("Sphere"), Primitives::Named("Sphere"));
    EXPECT_EQ(Primitives::Named("Teapot"), nullptr);
}

// The shadow map draws a coarse stand-in of the same size for the round primitives.
TEST(Primitives, ShadowStandInsAreCoarserWithTheSameExtent) {
    for (const char* name : {"Sphere", "Capsule", "Cylinder", "Cone", "RoundedBox"}) {
        SCOPED_TRACE(name);
        MeshPtr full = Primitives::Named(name), coarse = Primitives::ShadowStandIn(name);
        ASSERT_NE(coarse, nullptr);
        EXPECT_EQ(coarse, Primitives::ShadowStandIn(name)) << "shared, so casters group by it";
        EXPECT_LT(coarse->TriangleCount() * 2, full->TriangleCount());
        Vec3 diff = glm::abs(coarse->bounds().size() - full->bounds().size());
        EXPECT_LT(std::max({diff.x, diff.y, diff.z}), 0.05f) << "within 5% of the unit shapes";
    }
    for (const char* name : {"Box", "Plane", "Quad", "Teapot"})
        EXPECT_EQ(Primitives::ShadowStandIn(name), nullptr) << name;
}

} // namespace
} // namespace es
