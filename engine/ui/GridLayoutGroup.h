// GridLayoutGroup: children in cells of cellSize, filled row by row from the top left, `spacing`
// apart. The column count is fixed (FixedColumnCount), follows from a fixed row count
// (FixedRowCount), or is as many as fit the padded width (Flexible). The block of cells is aligned
// in the padded rect by childAlignment.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace es::ui {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100}; // reference units
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2; // columns or rows, >= 1

    static void Reflect(Reflector<GridLayoutGroup>& r);

protected:
    void ArrangeChildren(const Rect& inner, std::vector<Child>& children) override;
    void KeepOwnSettings() override;
    bool OwnSettingsChanged() const override;

private:
    Vec2 _arrangedCellSize{0}, _arrangedSpacing{0};
    GridConstraint _arrangedConstraint = GridConstraint::Flexible;
    int _arrangedCount = 0;
};

} // namespace es::ui
