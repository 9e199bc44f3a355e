// LayoutGroup: places the active children of its object (their RectTransforms, added when missing)
// inside its rect less the padding; the canvas's layout pass runs it before laying the children out.
// A child placed by a group gets top-left anchors, its size and its position; edits to those values
// on a child are overwritten by the next pass.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace es::ui {

class RectTransform;

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children inside `rect` (this object's rect, reference units).
    void Arrange(const Rect& rect);
    // Whether a setting differs from what the latest Arrange used (its canvas then lays out again).
    bool SettingsChanged() const;

    // Takes room for the object's children (and a few more) so that laying them out allocates nothing.
    void OnEnable() override;

    static void Reflect(Reflector<LayoutGroup>& r);

protected:
    struct Child {
        RectTransform* rt;
        Vec2 size; // its current size, reference units
    };
    virtual void ArrangeChildren(const Rect& inner, std::vector<Child>& children) = 0;
    // The settings of the kind of group, as SettingsChanged sees them: kept at each Arrange.
    virtual void KeepOwnSettings() = 0;
    virtual bool OwnSettingsChanged() const = 0;
    // Puts a child's rect at `x` from the left and `yFromTop` below the top of this group's rect.
    static void Place(RectTransform* child, float x, float yFromTop, Vec2 size);

    // Children a group has room for beyond those it has when enabled.
    static constexpr size_t CHILD_ROOM = 8;
    size_t ChildRoom() const;

    Rect _ownRect;

private:
    std::vector<Child> _children;
    RectOffset _arrangedPadding;
    TextAnchor _arrangedAlignment = TextAnchor::UpperLeft;
};

} // namespace es::ui
