// Particles as camera-facing quads: the mesh the renderer is given, and a real frame offscreen.
#include "engine/core/AllocationCounter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace es;

namespace {

// Three still particles straight ahead of a camera at the origin, at z = 1, 5 and 3.
ParticleSystemRenderer* ThreeInARow(TestWorld& tw) {
    GameObject* go = tw.Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->shape.enabled = false;
    ps->startSpeed = 0;
    ps->startSize = 0.5f;
    for (float z : {1.0f, 5.0f, 3.0f}) {
        go->transform()->position({0, 0, z});
        ps->Emit(1);
    }
    return go->AddComponent<ParticleSystemRenderer>();
}

float QuadDepth(const Mesh& m, int quad) {
    return (m.positions[quad * 4].z + m.positions[quad * 4 + 2].z) * 0.5f;
}

} // namespace

TEST(ParticleSystemRenderer, BuildsCameraFacingQuadsSortedFarToNearForAlpha) {
    TestWorld tw;
    ParticleSystemRenderer* r = ThreeInARow(tw);
    const Mesh* m = r->BuildMesh(V3::zero, Q::identity);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->positions.size(), 12u);
    ASSERT_EQ(m->indices.size(), 18u);
    EXPECT_FLOAT_EQ(QuadDepth(*m, 0), 5);
    EXPECT_FLOAT_EQ(QuadDepth(*m, 1), 3);
    EXPECT_FLOAT_EQ(QuadDepth(*m, 2), 1);
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(m->positions[c].z, 5) << "the quad faces the camera";
    EXPECT_NEAR(Distance(m->positions[0], m->positions[1]), 0.5f, 1e-5f) << "as wide as the particle";

    // Seen from the side, the quads turn to face that camera.
    m = r->BuildMesh({10, 0, 3}, Q::Euler(0, -90, 0));
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(m->positions[c].x, 0, 1e-5f);

    // Additive particles need no order; the built-in material follows the blend mode.
    r->blendMode = ParticleBlendMode::Additive;
    m = r->BuildMesh(V3::zero, Q::identity);
    EXPECT_FLOAT_EQ(QuadDepth(*m, 0), 1);
    EXPECT_EQ(r->DrawnMaterial()->renderMode, RenderMode::Additive);
    EXPECT_EQ(r->DrawnMaterial()->shader, "Particle");
    EXPECT_EQ(r->DrawnMaterial()->mainTexture(), ParticleSystemRenderer::DefaultTexture());
}

TEST(ParticleSystemRenderer, AGrowingEffectIsBuiltInTheRoomItGotWhenItWasMade) {
    if (!AllocationCounter::Available()) GTEST_SKIP() << "this build counts no allocations (sanitizers)";
    TestWorld tw;
    ParticleSystemRenderer* r = ThreeInARow(tw);
    auto* ps = r->GetComponent<ParticleSystem>();
    uint64_t allocations = 0;
    // One more particle every frame, as an effect that is still emitting: the quads, their order and
    // the mesh were given their room when the renderer was enabled.
    while (ps->particleCount() < 200) {
        ps->Emit(1);
        AllocationCounter::Enable(true);
        uint64_t before = AllocationCounter::Count();
        const Mesh* m = r->BuildMesh(V3::zero, Q::identity);
        allocations += AllocationCounter::Count() - before;
        AllocationCounter::Enable(false);
        ASSERT_EQ(m->positions.size(), size_t(ps->particleCount()) * 4);
    }
    EXPECT_EQ(allocations, 0u);
}

TEST(ParticleSystemRenderer, DrawsIntoARealFrame) {
    AppSettings s;
    s.mode = AppMode::Offscreen;
    s.width = 270;
    s.height = 585;
    s.vsync = false;
    App app(s);
    if (!app.HasGL()) GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << app.FallbackReason();
    Renderer renderer(app);
    TestWorld tw;
    tw.world.Service<RenderSystem>().SetRenderer(&renderer);
    auto* cam = tw.Create("Main Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();
    ParticleSystemRenderer* r = ThreeInARow(tw);
    r->blendMode = ParticleBlendMode::Additive;
    auto centre = [&] {
        tw.Step(1);
        Image img = renderer.ReadPixels();
        return img.At(img.width / 2, img.height / 2, 0) + img.At(img.width / 2, img.height / 2, 1);
    };
    EXPECT_GT(centre(), 300) << "white additive dots in the middle of a black screen";
    // More particles than the mesh's buffers were made for: they grow, and the frame still shows them.
    r->GetComponent<ParticleSystem>()->Emit(20);
    EXPECT_GT(centre(), 300) << "drawn after the buffers grew";
    r->enabled(false);
    EXPECT_LT(centre(), 10);
}
