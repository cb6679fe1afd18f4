/*
 * Places children in equal cells, filling lines along the start axis from the start corner. Grid
 * settles the column and row counts from the constraint or the current width; ApplyLayout then
 * positions the block of used cells by the alignment, and ComputePreferredSize turns the counts
 * into a size. Both collect the children first, since the counts depend on how many there are.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Describe(Fields<GridLayoutGroup>& f) {
    f.Base<LayoutGroup>();
    f("cellSize", &GridLayoutGroup::cellSize);
    f("spacing", &GridLayoutGroup::spacing);
    f("startCorner", &GridLayoutGroup::startCorner);
    f("startAxis", &GridLayoutGroup::startAxis);
    f("constraint", &GridLayoutGroup::constraint);
    f("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::Grid(RectTransform& self, int n, int& columns, int& rows) const {
    // At least 1, because it divides below.
    const int fixed = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
        // Division rounded up: 7 children in 3 columns need 3 rows.
        rows = (n + columns - 1) / columns;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        columns = (n + rows - 1) / rows;
    } else {
        const float width = self.rect().width - static_cast<float>(padding.horizontal());
        // Each cell but the last brings a spacing, so one spacing is added to the width: 320 with
        // cells of 100 and spacing 10 gives 330 / 110, or 3. The small extra keeps rounding error
        // from losing a column that just fits.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = (n + columns - 1) / columns;
    }
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
}

void GridLayoutGroup::ApplyLayout(RectTransform& self) {
    if (!Enabled()) return;
    CollectChildren(self);
    const int n = static_cast<int>(children_.size());
    if (n == 0) return;
    int columns, rows;
    Grid(self, n, columns, rows);
    const bool horizontalFirst = startAxis == GridAxis::Horizontal;
    const int perLine = horizontalFirst ? columns : rows;
    // Only cells in use count, so 2 children in a 5-column grid are aligned as a block of 2
    // columns, not 5.
    const int usedColumns = horizontalFirst ? std::min(columns, n) : (n + rows - 1) / rows;
    const int usedRows = horizontalFirst ? (n + columns - 1) / columns : std::min(rows, n);
    const Vector2 required{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                           usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    const Rect r = self.rect();
    // The space left after padding and cells is shared out by the alignment: 60 spare at a
    // fraction of 0.5 moves the block by 30.
    const float startX = static_cast<float>(padding.left) +
                         (r.width - static_cast<float>(padding.horizontal()) - required.x) * AnchorX(childAlignment);
    const float startY = static_cast<float>(padding.top) +
                         (r.height - static_cast<float>(padding.vertical()) - required.y) * AnchorY(childAlignment);
    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < n; ++i) {
        int x = horizontalFirst ? i % perLine : i / perLine;
        int y = horizontalFirst ? i / perLine : i % perLine;
        // Odd corner values mirror the columns and values from 2 mirror the rows, within the used
        // cells: with 3 used columns, x 0 becomes 2.
        if (corner % 2 == 1) x = usedColumns - 1 - x;
        if (corner / 2 == 1) y = usedRows - 1 - y;
        Place(*children_[static_cast<std::size_t>(i)], 0, startX + (cellSize.x + spacing.x) * static_cast<float>(x),
              cellSize.x, true);
        Place(*children_[static_cast<std::size_t>(i)], 1, startY + (cellSize.y + spacing.y) * static_cast<float>(y),
              cellSize.y, true);
    }
}

Vector2 GridLayoutGroup::ComputePreferredSize(RectTransform& self) {
    CollectChildren(self);
    const int n = static_cast<int>(children_.size());
    // Returning here also keeps the column count, capped at n below, from reaching 0 and counting
    // a negative spacing.
    if (n == 0) return {static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
    int columns, rows;
    Grid(self, n, columns, rows);
    // Rows follow the current width; a flexible grid would like to be square.
    if (constraint == GridConstraint::Flexible)
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    // Columns that would stay empty ask for no width.
    columns = std::min(columns, n);
    return {columns * cellSize.x + (columns - 1) * spacing.x + static_cast<float>(padding.horizontal()),
            rows * cellSize.y + (rows - 1) * spacing.y + static_cast<float>(padding.vertical())};
}

}  // namespace engine
