/*
 * Derives a column count from the child count and the cell settings, then the rows and the size of
 * the block, and places each child by its index. ArrangeChildren aligns within the padded rect but
 * gives Place offsets from the group's own rect, so _ownRect must be set first, as
 * LayoutGroup::Arrange does.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/UiReflect.h"

#include <algorithm>
#include <cmath>

namespace es::ui {

void GridLayoutGroup::ArrangeChildren(const Rect& inner, std::vector<Child>& children) {
    const int n = int(children.size());
    const int count = std::max(1, constraintCount);
    int columns;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
    } else if (constraint == GridConstraint::FixedRowCount) {
        // Rounds up, so 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
        columns = (n + count - 1) / count;
    } else {
        float step = cellSize.x + spacing.x;
        // The last column has no gap after it, hence the spacing added to the width: 320 with
        // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small term keeps a quotient just
        // under a whole number from losing a column.
        columns = step > 0 ? int(std::floor((inner.width + spacing.x) / step + 1e-4f)) : n;
    }
    // At least one column, even in a rect narrower than a cell, keeps the divisor below from being
    // zero.
    columns = std::clamp(columns, 1, std::max(1, n));
    const int rows = (n + columns - 1) / columns;
    Vec2 block(float(columns) * cellSize.x + float(columns - 1) * spacing.x,
               float(rows) * cellSize.y + float(rows - 1) * spacing.y);
    Rect parent = _ownRect;
    Vec2 start(inner.x - parent.x + (inner.width - block.x) * HorizontalFactor(childAlignment),
               parent.y + parent.height - (inner.y + inner.height) +
                   (inner.height - block.y) * VerticalFactor(childAlignment));
    for (int i = 0; i < n; ++i) {
        int col = i % columns, row = i / columns;
        Place(children[size_t(i)].rt, start.x + float(col) * (cellSize.x + spacing.x),
              start.y + float(row) * (cellSize.y + spacing.y), cellSize);
    }
}

void GridLayoutGroup::KeepOwnSettings() {
    _arrangedCellSize = cellSize;
    _arrangedSpacing = spacing;
    _arrangedConstraint = constraint;
    _arrangedCount = constraintCount;
}

bool GridLayoutGroup::OwnSettingsChanged() const {
    return !SameBits(cellSize, _arrangedCellSize) || !SameBits(spacing, _arrangedSpacing) ||
           constraint != _arrangedConstraint || constraintCount != _arrangedCount;
}

void GridLayoutGroup::Reflect(Reflector<GridLayoutGroup>& r) {
    r.Field("cellSize", &GridLayoutGroup::cellSize);
    r.Field("spacing", &GridLayoutGroup::spacing);
    r.Field("constraint", &GridLayoutGroup::constraint);
    r.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

} // namespace es::ui
