/*
 * Resolves a rect from the parent's rect and the layout fields, and computes the upright box
 * around the placed rect. ComputeRect stores nothing, while screenRect reads the stored _rect and
 * _toScreen and is only as fresh as they are.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/UiReflect.h"

#include <algorithm>

namespace es::ui {

Rect RectTransform::ComputeRect(const Rect& p) const {
    float minX = p.x + anchorMin.x * p.width, maxX = p.x + anchorMax.x * p.width;
    float minY = p.y + anchorMin.y * p.height, maxY = p.y + anchorMax.y * p.height;
    // Equal anchors make sizeDelta the size itself; anchors 0 and 1 in a parent 400 wide with
    // sizeDelta.x -40 give 360.
    Vec2 size(maxX - minX + sizeDelta.x, maxY - minY + sizeDelta.y);
    // The pivot's reference point lies between the anchors as the pivot lies in the rect.
    Vec2 pivotAt(minX + (maxX - minX) * pivot.x + anchoredPosition.x,
                 minY + (maxY - minY) * pivot.y + anchoredPosition.y);
    // Steps back from the pivot to the lower-left corner: that 360, with pivot 0.5 and no offset,
    // has its pivot at 200 and starts at 20.
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
    Vec2 c[4] = {_toScreen.Apply({_rect.x, _rect.y}), _toScreen.Apply({_rect.x + _rect.width, _rect.y}),
                 _toScreen.Apply({_rect.x + _rect.width, _rect.y + _rect.height}),
                 _toScreen.Apply({_rect.x, _rect.y + _rect.height})};
    Vec2 lo = c[0], hi = c[0];
    // Under rotation any corner can be the outermost, so all four are compared.
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::Reflect(Reflector<RectTransform>& r) {
    r.Field("anchorMin", &RectTransform::anchorMin);
    r.Field("anchorMax", &RectTransform::anchorMax);
    r.Field("pivot", &RectTransform::pivot);
    r.Field("anchoredPosition", &RectTransform::anchoredPosition);
    r.Field("sizeDelta", &RectTransform::sizeDelta);
}

} // namespace es::ui
