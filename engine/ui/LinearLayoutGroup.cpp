/*
 * Lays children out along one axis with a single routine for rows and columns, choosing the main
 * and cross axes by _vertical. ArrangeChildren first settles the main-axis sizes, then shares out
 * or aligns the space left over, then walks the children with a running position. Positions run
 * right and down from the padded rect's top left, and are shifted to the group's own rect for
 * Place. Current gathers the settings both for the record kept at each Arrange and for the later
 * comparison.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include "engine/ui/UiReflect.h"

#include <algorithm>

namespace es::ui {

void LinearLayoutGroup::OnEnable() {
    LayoutGroup::OnEnable();
    _sizes.reserve(ChildRoom());
}

void LinearLayoutGroup::ArrangeChildren(const Rect& inner, std::vector<Child>& children) {
    // Main axis 0 (x for a row, y for a column), measured from the left / top of the padded rect.
    const int main = _vertical ? 1 : 0, cross = 1 - main;
    const bool controlMain = _vertical ? childControlHeight : childControlWidth;
    const bool controlCross = _vertical ? childControlWidth : childControlHeight;
    const bool expandMain = _vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = _vertical ? childForceExpandWidth : childForceExpandHeight;
    const Vec2 space(inner.width, inner.height);
    const float alignMain = _vertical ? VerticalFactor(childAlignment) : HorizontalFactor(childAlignment);
    const float alignCross = _vertical ? HorizontalFactor(childAlignment) : VerticalFactor(childAlignment);
    const float n = float(children.size());
    const float gaps = spacing * (n - 1);

    std::vector<float>& sizes = _sizes;
    // Stays within the reserved room unless the children have come to outnumber it.
    sizes.resize(children.size());
    float used = gaps;
    for (size_t i = 0; i < children.size(); ++i) {
        // Equal shares need both flags; gaps wider than the space give sizes of 0, not negative
        // ones.
        sizes[i] =
            controlMain && expandMain ? std::max(0.0f, (space[main] - gaps) / n) : children[i].size[main];
        used += sizes[i];
    }
    // Negative when the children overflow; the run is then shifted by the alignment, so a centred
    // one sticks out equally at both ends.
    float spare = space[main] - used;
    // Spare space goes into each child's slot when expanding, else before the run by the alignment.
    float extra = expandMain && spare > 0 ? spare / n : 0;
    float pos = expandMain && spare > 0 ? 0 : spare * alignMain;
    Rect parent = _ownRect;
    Vec2 innerTopLeft(inner.x - parent.x, parent.y + parent.height - (inner.y + inner.height));
    for (size_t i = 0; i < children.size(); ++i) {
        Vec2 size;
        size[main] = sizes[i];
        size[cross] = controlCross && expandCross ? space[cross] : children[i].size[cross];
        float slot = sizes[i] + extra;
        Vec2 at;
        // Aligns the child within its slot. Two children of 100 in a width of 400 with spacing 20
        // leave 180 spare, 90 a slot; when expanding and centred they start at 45 and 210 + 45 =
        // 255.
        at[main] = pos + (slot - sizes[i]) * alignMain;
        at[cross] = (space[cross] - size[cross]) * alignCross;
        Place(children[i].rt, innerTopLeft.x + at.x, innerTopLeft.y + at.y, size);
        pos += slot + spacing;
    }
}

void LinearLayoutGroup::KeepOwnSettings() {
    _arranged = Current();
}

bool LinearLayoutGroup::OwnSettingsChanged() const {
    const Settings now = Current();
    const Settings& was = _arranged;
    return !SameBits(now.spacing, was.spacing) || now.controlWidth != was.controlWidth ||
           now.controlHeight != was.controlHeight || now.expandWidth != was.expandWidth ||
           now.expandHeight != was.expandHeight;
}

void LinearLayoutGroup::Reflect(Reflector<LinearLayoutGroup>& r) {
    r.Field("spacing", &LinearLayoutGroup::spacing);
    r.Field("childControlWidth", &LinearLayoutGroup::childControlWidth);
    r.Field("childControlHeight", &LinearLayoutGroup::childControlHeight);
    r.Field("childForceExpandWidth", &LinearLayoutGroup::childForceExpandWidth);
    r.Field("childForceExpandHeight", &LinearLayoutGroup::childForceExpandHeight);
}

} // namespace es::ui
