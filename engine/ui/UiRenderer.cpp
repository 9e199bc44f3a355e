#include "engine/ui/UiRenderer.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace es::ui {

UiRenderer::UiRenderer(World& world) : _world(world) {
    world.AddStage(Stage::Render, [this] { Draw(); });
}

void UiRenderer::Register(Canvas* canvas) {
    _all.Add(canvas);
    _registrationsChanged = true;
    // Room for the sorted lists now, as the canvas comes: sorting them in a frame allocates nothing.
    _orders.reserve(_all.Items().size());
    _sorted.reserve(_all.Items().size());
    _previous.reserve(_all.Items().size()); // the two swap
}

void UiRenderer::Unregister(Canvas* canvas) {
    _all.Remove(canvas);
    std::erase(_sorted, canvas);
    std::erase(_previous, canvas);
    _registrationsChanged = true;
}

const std::vector<Canvas*>& UiRenderer::Canvases() {
    // The list only changes with the hierarchy, the registrations or a canvas's sortingOrder.
    const std::vector<Canvas*>& all = _all.Items(); // no empty places outside a walk
    bool ordersSame = _orders.size() == all.size();
    for (size_t i = 0; ordersSame && i < all.size(); ++i)
        ordersSame = _orders[i] == all[i]->sortingOrder;
    uint64_t now = _world.SceneChanges();
    if (ordersSame && !_registrationsChanged && now == _sortedAt) return _sorted;
    _sortedAt = now;
    _registrationsChanged = false;
    _orders.clear();
    _previous.swap(_sorted);
    _sorted.clear();
    _all.ForEach([&](Canvas& c) {
        _orders.push_back(c.sortingOrder);
        bool root = c.isActiveAndEnabled() && c.IsRootCanvas();
        if (root) _sorted.push_back(&c);
        // A canvas below another is laid out by it; one that has just become a root, or is none,
        // cannot trust its own latest pass.
        if (!root || std::find(_previous.begin(), _previous.end(), &c) == _previous.end()) c.Forget();
    });
    // Insertion sort: stable, in place, and the list is short.
    for (size_t i = 1; i < _sorted.size(); ++i)
        for (size_t j = i; j > 0 && _sorted[j - 1]->sortingOrder > _sorted[j]->sortingOrder; --j)
            std::swap(_sorted[j - 1], _sorted[j]);
    return _sorted;
}

void UiRenderer::UpdateLayout() {
    const Input& in = _world.Service<Input>();
    const Vec2 screen(float(in.screenWidth()), float(in.screenHeight()));
    for (Canvas* c : Canvases())
        c->UpdateLayoutIfChanged(screen);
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
