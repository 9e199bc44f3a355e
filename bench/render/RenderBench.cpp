// Frames per second offscreen at 540 × 1170 for 300 lit boxes on a ground plane with the light's
// shadow map, at each quality preset; draw calls per frame as the renderer counts them.
#include "engine/platform/App.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <glm/ext/matrix_transform.hpp>

#include <memory>

namespace {

using namespace es;

App& SharedApp() {
    static std::unique_ptr<App> app = [] {
        AppSettings s;
        s.mode = AppMode::Offscreen;
        s.vsync = false;
        return std::make_unique<App>(s);
    }();
    return *app;
}

void BM_LitBoxesWithShadows(benchmark::State& state) {
    App& app = SharedApp();
    if (!app.HasGL()) {
        state.SkipWithError("no offscreen GL ES 3.0 context");
        return;
    }
    Renderer renderer(app);
    renderer.SetQuality(Quality::Preset(QualityLevel(state.range(0))));
    MeshPtr box = Primitives::Box(), plane = Primitives::Plane();
    // Eight materials, as a level's steps would have.
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>("Lit");
        m->color(Color(0.4f + 0.07f * float(i), 0.6f, 0.9f - 0.08f * float(i)));
        materials.push_back(m);
    }
    auto ground = std::make_shared<Material>("Lit");
    std::vector<Mat4> models;
    for (int i = 0; i < 300; ++i) {
        // A 15 × 20 grid of steps rising away from the camera.
        float x = float(i % 15) - 7.0f, z = float(i / 15) * 1.5f;
        models.push_back(glm::translate(Mat4(1), Vec3(x * 1.2f, 0.5f + 0.1f * float(i % 7), z)));
    }
    RenderCamera cam;
    cam.position = {0, 9, -8};
    cam.rotation = Q::LookRotation(Vec3(0, -0.6f, 1));
    cam.clearMode = ClearMode::SkyGradient;
    RenderLight light;
    RenderEnvironment env;
    env.fog = true;
    int drawCalls = 0;
    for (auto _ : state) {
        renderer.BeginFrame(app.PixelWidth(), app.PixelHeight());
        renderer.Submit({plane.get(), ground.get(), glm::scale(Mat4(1), Vec3(4))});
        for (size_t i = 0; i < models.size(); ++i)
            renderer.Submit({box.get(), materials[i % 8].get(), models[i]});
        renderer.DrawScene(cam, &light, env);
        renderer.EndFrame();
        app.SwapBuffers(); // waits for the GPU as a real frame does
        drawCalls = renderer.Stats().drawCalls;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = drawCalls;
    state.counters["shadowDrawCalls"] = renderer.Stats().shadowDrawCalls;
    state.counters["culled"] = renderer.Stats().culled;
    state.SetLabel(Quality::LevelName(QualityLevel(state.range(0))));
}
BENCHMARK(BM_LitBoxesWithShadows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
