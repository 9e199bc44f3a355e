// UiRenderer: the world's canvases. It asks them for their layout pass (for the event system and
// before drawing; each canvas runs it only when something it lays out from changed, see Canvas.h)
// and, at the render stage, draws every active root canvas through the attached 2D renderer:
// overlay canvases at their sortingOrder in the 2D layer, world-space canvases inside the 3D pass.
// Headless (no renderer attached) the layout is still brought up to date once a frame, at the input
// stage, and nothing is drawn.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/World.h"

#include <cstdint>
#include <vector>

namespace es {
class Renderer2D;
}

namespace es::ui {

class Canvas;

class UiRenderer : public WorldService {
public:
    explicit UiRenderer(World& world);

    void SetRenderer(Renderer2D* renderer) { _renderer = renderer; }
    Renderer2D* renderer() const { return _renderer; }

    // Active root canvases, lowest sortingOrder first (ties in the order they were enabled).
    const std::vector<Canvas*>& Canvases();
    // Brings every active root canvas's layout up to date for the Input screen size: the canvases
    // with something changed run their pass.
    void UpdateLayout();
    void Draw();

    // Canvas layout passes run in this world so far, and the objects they walked (frame statistics).
    uint64_t LayoutCount() const { return _layouts; }
    uint64_t LaidOutObjectCount() const { return _laidOutObjects; }
    void CountLayout(size_t objects) {
        ++_layouts;
        _laidOutObjects += objects;
    }

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

private:
    World& _world;
    Renderer2D* _renderer = nullptr;
    ComponentList<Canvas> _all;     // enabled canvases, root or not
    std::vector<Canvas*> _sorted;   // roots, by sortingOrder
    std::vector<Canvas*> _previous; // the roots before the latest rebuild of _sorted
    // What _sorted was built from: the world's scene-change count, the registrations and every
    // registered canvas's sortingOrder at the time.
    uint64_t _sortedAt = UINT64_MAX;
    bool _registrationsChanged = true;
    std::vector<int> _orders;
    uint64_t _layouts = 0, _laidOutObjects = 0;
};

} // namespace es::ui
