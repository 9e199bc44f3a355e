/*
 * Gathers the active children with their current sizes, takes the padding off the rect and has the
 * derived group position them through Place. Arrange also records the settings it used, and
 * SettingsChanged compares the fields with that record. The child list is cleared and refilled on
 * each pass, which keeps the capacity reserved in OnEnable.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiReflect.h"

namespace es::ui {

void LayoutGroup::OnEnable() {
    _children.reserve(ChildRoom());
}

size_t LayoutGroup::ChildRoom() const {
    return size_t(gameObject()->ChildCount()) + CHILD_ROOM;
}

void LayoutGroup::Arrange(const Rect& rect) {
    // Recorded ahead of the early return below, so a group without active children does not go on
    // reporting a change.
    _arrangedPadding = padding;
    _arrangedAlignment = childAlignment;
    KeepOwnSettings();
    _ownRect = rect;
    _children.clear();
    GameObject* go = gameObject();
    for (int i = 0; i < go->ChildCount(); ++i) {
        GameObject* c = go->Child(i);
        if (!c->activeSelf()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) rt = c->AddComponent<RectTransform>();
        Rect current = rt->ComputeRect(rect);
        _children.push_back({rt, {current.width, current.height}});
    }
    if (_children.empty()) return;
    Rect inner(rect.x + padding.left, rect.y + padding.bottom, rect.width - padding.left - padding.right,
               rect.height - padding.top - padding.bottom);
    ArrangeChildren(inner, _children);
}

bool LayoutGroup::SettingsChanged() const {
    return !SameBits(padding, _arrangedPadding) || childAlignment != _arrangedAlignment ||
           OwnSettingsChanged();
}

void LayoutGroup::Place(RectTransform* child, float x, float yFromTop, Vec2 size) {
    child->anchorMin = child->anchorMax = Vec2(0, 1);
    child->sizeDelta = size;
    // The anchor is the parent's top left and y points up, so distances down are negative: with
    // pivot 0.5, height 100 and yFromTop 20, y is -20 - 50 = -70.
    child->anchoredPosition = {x + child->pivot.x * size.x, -yFromTop - (1 - child->pivot.y) * size.y};
}

void LayoutGroup::Reflect(Reflector<LayoutGroup>& r) {
    r.Field("padding", &LayoutGroup::padding);
    r.Field("childAlignment", &LayoutGroup::childAlignment);
}

} // namespace es::ui
