/*
 * Tests a screen point against the rect and placement stored in a graphic, and registers reflected
 * fields for graphics and paddings.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/UiReflect.h"

namespace es::ui {

bool Graphic::ContainsScreenPoint(Vec2 screen) const {
    // A placement without an inverse cannot map the point back, so nothing is hit.
    if (!_toScreen.Invertible()) return false;
    return _rect.Contains(_toScreen.Inverse().Apply(screen));
}

void Graphic::Reflect(Reflector<Graphic>& r) {
    r.Field("color", &Graphic::color);
    r.Field("raycastTarget", &Graphic::raycastTarget);
}

void RectOffset::Reflect(Reflector<RectOffset>& r) {
    r.Field("left", &RectOffset::left);
    r.Field("right", &RectOffset::right);
    r.Field("top", &RectOffset::top);
    r.Field("bottom", &RectOffset::bottom);
}

} // namespace es::ui
