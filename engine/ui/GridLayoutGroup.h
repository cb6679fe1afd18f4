#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

template <class T>
class Fields;

enum class GridCorner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis : int { Horizontal = 0, Vertical = 1 };
enum class GridConstraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

/// Children in cells of one size, filled row by row (or column by column)
/// from a corner; as many columns as fit unless a count is fixed.
class GridLayoutGroup final : public LayoutGroup {
public:
    static void Describe(Fields<GridLayoutGroup>& f);

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout(RectTransform& self) override;

protected:
    Vector2 ComputePreferredSize(RectTransform& self) override;

private:
    void Grid(RectTransform& self, int count, int& columns, int& rows) const;
};

}  // namespace engine
