// The UI's layout pass on menu-like screens, headless: what the input stage and the render stage
// each run once a frame.
//  - BM_SteadyUiPass: nothing on the screens changed since the last pass.
//  - BM_OneWidgetAnimatedUiPass: one button of one screen pulses (its scale changes every pass), as a
//    tween does; the other screens stay still.
// Counters: canvases and widgets laid out per pass.
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Ui.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace es;
using namespace es::ui;

namespace {

GameObject* Widget(TestWorld& tw, const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                   Vec2 position, Vec2 size) {
    GameObject* go = tw.Create(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
}

GameObject* MakeButton(TestWorld& tw, const std::string& name, GameObject* parent, Vec2 size) {
    GameObject* go = Widget(tw, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    go->AddComponent<ui::Image>();
    go->AddComponent<ui::Button>();
    GameObject* label = Widget(tw, "Label", go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label->AddComponent<Text>()->text = name;
    return go;
}

// A menu screen of about forty widgets: a backdrop, a title, a faded panel with a column of rows of
// buttons, and a bar of buttons at the bottom. Returns the first bar button.
GameObject* Screen(TestWorld& tw, int order) {
    GameObject* root = tw.Create("Screen" + std::to_string(order));
    root->AddComponent<Canvas>()->sortingOrder = order;
    Widget(tw, "Backdrop", root, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<ui::Image>();
    Widget(tw, "Title", root, {0.5f, 1}, {0.5f, 1}, {0, -200}, {900, 160})->AddComponent<Text>()->text =
        "TITLE";
    GameObject* panel = Widget(tw, "Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {1000, 1200});
    panel->AddComponent<ui::Image>();
    panel->AddComponent<CanvasGroup>()->alpha = 0.9f;
    auto* column = panel->AddComponent<VerticalLayoutGroup>();
    column->spacing = 20;
    column->childControlWidth = column->childControlHeight = true;
    for (int r = 0; r < 4; ++r) {
        GameObject* row = Widget(tw, "Row", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 250});
        auto* line = row->AddComponent<HorizontalLayoutGroup>();
        line->spacing = 10;
        line->childControlWidth = line->childControlHeight = true;
        for (int b = 0; b < 3; ++b)
            MakeButton(tw, "Cell", row, {300, 250});
    }
    GameObject* bar = Widget(tw, "Bar", root, {0, 0}, {1, 0}, {0, 150}, {0, 300});
    auto* barLine = bar->AddComponent<HorizontalLayoutGroup>();
    barLine->childAlignment = TextAnchor::MiddleCenter;
    barLine->childForceExpandWidth = barLine->childForceExpandHeight = false;
    barLine->spacing = 40;
    GameObject* first = MakeButton(tw, "Play", bar, {400, 200});
    MakeButton(tw, "Skins", bar, {250, 200});
    MakeButton(tw, "Settings", bar, {250, 200});
    return first;
}

constexpr int SCREENS = 3;

void RunPasses(benchmark::State& state, bool animate) {
    TestWorld tw;
    tw.world.Service<Input>().SetScreenSize(540, 1170);
    GameObject* pulsing = Screen(tw, 10);
    for (int i = 1; i < SCREENS; ++i)
        Screen(tw, 10 + i);
    tw.Step(2);
    auto& ui = tw.world.Service<UiRenderer>();
    Transform* t = pulsing->transform();
    float phase = 0;
    const uint64_t layouts = ui.LayoutCount(), objects = ui.LaidOutObjectCount();
    for (auto _ : state) {
        if (animate) {
            phase = phase > 1 ? 0 : phase + 0.05f;
            t->localScale(Vec3(1 + 0.1f * phase, 1 + 0.1f * phase, 1));
        }
        ui.UpdateLayout();
    }
    const double passes = double(state.iterations());
    state.counters["screens"] = SCREENS;
    state.counters["canvasLayoutsPerPass"] = double(ui.LayoutCount() - layouts) / passes;
    state.counters["objectsLaidOutPerPass"] = double(ui.LaidOutObjectCount() - objects) / passes;
}

void BM_SteadyUiPass(benchmark::State& state) {
    RunPasses(state, false);
}
void BM_OneWidgetAnimatedUiPass(benchmark::State& state) {
    RunPasses(state, true);
}

BENCHMARK(BM_SteadyUiPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneWidgetAnimatedUiPass)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
