#include "engine/ui/UiRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace es::ui {

UiRenderer::UiRenderer(World& world) : _world(world) {
    world.AddStage(Stage::Render, [this] { Draw(); });
}

void UiRenderer::Register(Canvas* canvas) {
    if (std::find(_all.begin(), _all.end(), canvas) == _all.end()) _all.push_back(canvas);
}

void UiRenderer::Unregister(Canvas* canvas) {
    std::erase(_all, canvas);
    std::erase(_sorted, canvas);
}

const std::vector<Canvas*>& UiRenderer::Canvases() {
    _sorted.clear();
    for (Canvas* c : _all)
        if (c->isActiveAndEnabled() && c->IsRootCanvas()) _sorted.push_back(c);
    std::stable_sort(_sorted.begin(), _sorted.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return _sorted;
}

void UiRenderer::UpdateLayout() {
    for (Canvas* c : Canvases())
        c->UpdateLayout();
}

void UiRenderer::Draw() {
    if (!_renderer) return; // headless: the input stage's layout pass is all anyone reads
    UpdateLayout();
    int previousOrder = _renderer->Order();
    for (Canvas* c : _sorted) {
        if (c->renderMode == RenderMode::WorldSpace) {
            _renderer->BeginWorldCanvas(c->transform()->localToWorldMatrix());
            c->Draw(*_renderer);
            _renderer->EndWorldCanvas();
        } else {
            _renderer->SetOrder(c->sortingOrder);
            c->Draw(*_renderer);
        }
    }
    _renderer->SetOrder(previousOrder);
}

} // namespace es::ui
