// HorizontalLayoutGroup and VerticalLayoutGroup: children in a row (left to right) or a column (top
// to bottom), `spacing` apart. Along the row, childControl sets each child's size (equal shares of
// the space when childForceExpand, else the child keeps its own), and childForceExpand without
// control spreads the spare space between the children; across it, childControl with
// childForceExpand stretches them to the padded height (or width). The two share one implementation.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace es::ui {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0; // reference units
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void OnEnable() override;

    static void Reflect(Reflector<LinearLayoutGroup>& r);

protected:
    explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}
    void ArrangeChildren(const Rect& inner, std::vector<Child>& children) override;
    void KeepOwnSettings() override;
    bool OwnSettingsChanged() const override;

private:
    struct Settings {
        float spacing;
        bool controlWidth, controlHeight, expandWidth, expandHeight;
    };
    Settings Current() const {
        return {spacing, childControlWidth, childControlHeight, childForceExpandWidth,
                childForceExpandHeight};
    }
    bool _vertical;
    Settings _arranged{};
    std::vector<float> _sizes; // kept between frames: no allocation per layout
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

} // namespace es::ui
