// RectTransform: a UI widget's layout rect, relative to its parent's rect, in reference pixels.
// anchorMin/anchorMax pick a region of the parent (0..1 of its width and height); sizeDelta is how
// much bigger than that region the rect is; anchoredPosition moves the pivot from its anchor
// reference point; pivot (0..1 of the rect) is the point positions, scaling and rotation refer to.
// An object under a canvas without a RectTransform fills its parent's rect.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/UiTypes.h"

namespace es::ui {

class Canvas;

class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // This rect inside a parent rect (both in the parent's rect space).
    Rect ComputeRect(const Rect& parentRect) const;

    // Results of the canvas's latest layout pass (brought up to date at every input stage and before
    // drawing, or run by Canvas::UpdateLayout): the rect in its canvas's reference units, the
    // placement to the screen, and the screen-pixel box around it (canvas units for world-space
    // canvases).
    const Rect& rect() const { return _rect; }
    const Affine2& toScreen() const { return _toScreen; }
    Rect screenRect() const;

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    static void Reflect(Reflector<RectTransform>& r);

private:
    friend class Canvas;
    Rect _rect;
    Affine2 _toScreen;
    bool _warnedNotFinite = false;
};

} // namespace es::ui
