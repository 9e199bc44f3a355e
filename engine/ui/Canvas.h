// Canvas: the root of a tree of widgets. A screen-space overlay canvas covers the screen and scales
// its reference resolution (1248 × 2688 by default) to the screen: by height with
// matchWidthOrHeight = 1 (the default; scale = screenHeight / 2688), by width with 0, in between
// geometrically. A world-space canvas lies in the 3D scene where its Transform puts it, its rect
// sized by its RectTransform in canvas units. Canvases draw by sortingOrder (higher on top), and
// inside a canvas in hierarchy order (later siblings on top).
//
// Every frame the layout pass (before input is hit-tested and again before drawing) runs the layout
// groups and computes each widget's rect and screen placement. A Canvas below another canvas is
// laid out and drawn as part of its parent.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace es::ui {

class Graphic;
class Button;
class UiRenderer;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour {
public:
    static constexpr float REFERENCE_WIDTH = 1248;
    static constexpr float REFERENCE_HEIGHT = 2688;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vec2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    float matchWidthOrHeight = 1; // 0 scale by width .. 1 scale by height

    void OnEnable() override;
    void OnDisable() override;

    // Reference units to screen pixels for an overlay canvas on a screen of this size; 1 in world space.
    float ScaleFactor(Vec2 screenSize) const;
    float scaleFactor() const { return _scale; }
    bool IsRootCanvas() const;

    // Runs the layout pass now for a screen of this size (the world's Input screen size by default).
    void UpdateLayout();
    void UpdateLayout(Vec2 screenSize);

    // Graphics of the latest layout pass, in drawing order; valid until the frame's deferred
    // destruction (lay out again before reading them between frames).
    const std::vector<Graphic*>& graphics() const { return _graphics; }
    // The topmost raycast target under a screen point, or nullptr (overlay canvases only).
    Graphic* Raycast(Vec2 screen) const;
    // Draws the latest layout into `out` (a world-space canvas between Begin/EndWorldCanvas).
    void Draw(Renderer2D& out) const;

    static void Reflect(Reflector<Canvas>& r);

private:
    void Layout(GameObject* go, const Rect& parentRect, const Affine2& parentPlacement, float alpha,
                bool interactable, bool blocks, bool isRoot);

    float _scale = 1;
    std::vector<Graphic*> _graphics;
    std::vector<float> _alphas;
    size_t _objectsWalked = 0;
    UiRenderer* _ui = nullptr;
};

} // namespace es::ui
