// Layout groups and size fitters place children where screens expect them.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::test {
namespace {

TEST_F(UiTest, RowsShareSpaceByFlexibilityOrAlignTheBlock) {
    Canvas& canvas = MakeCanvas();
    // Anchors and pivot at the bottom left put the row's corner at the screen's (0, 0), so screen
    // positions read directly as positions within the row.
    RectTransform& row = Make("Row", canvas, {500, 100}, {}, {0, 0}, {0, 0});
    row.pivot = {0, 0};
    auto* group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 20;
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = &Make("Kid", row, {50, 50});
        auto* e = kids[i]->gameObject().AddComponent<LayoutElement>();
        e->preferredWidth = 100;
        e->preferredHeight = 40;
        // Only the last child can stretch, unless the group forces the others to.
        e->flexibleWidth = i == 2 ? 2.0f : 0.0f;
    }
    struct Case {
        bool forceExpand;
        TextAnchor align;
        float x[3], w[3];
        float y0, h0;
    };
    // Unforced, the last child takes all the spare: 100 + 140 = 240, and the lefts are 10, 10 +
    // 100 + 20 = 130 and 250. Forced, the others count as 1 against its 2, so the spare splits 35,
    // 35, 70 for widths 135, 135, 170. Heights go from the preferred 40 to the full 100 - 5 - 5 =
    // 90.
    const Case cases[] = {
        // 500 - 20 padding - 40 spacing = 440 for 300 preferred: 140 spare.
        {false, TextAnchor::UpperLeft, {10, 130, 250}, {100, 100, 240}, 5, 40},
        {true, TextAnchor::UpperLeft, {10, 165, 320}, {135, 135, 170}, 5, 90},
    };
    for (const Case& c : cases) {
        group->childForceExpandWidth = group->childForceExpandHeight = c.forceExpand;
        Frame();
        for (int i = 0; i < 3; ++i) {
            const Rect r = ScreenRect(*kids[i]);
            EXPECT_NEAR(r.x, c.x[i], 0.01f) << c.forceExpand << " kid " << i;
            EXPECT_NEAR(r.width, c.w[i], 0.01f) << c.forceExpand << " kid " << i;
        }
        const Rect r0 = ScreenRect(*kids[0]);
        // Screen y runs upward and the row's top is at 100, so the distance from the top is taken
        // from the child's upper edge.
        EXPECT_NEAR(100 - r0.yMax(), c.y0, 0.01f) << "from the top";
        EXPECT_NEAR(r0.height, c.h0, 0.01f);
    }
    // Without flexible children and without stretching the block is aligned.
    kids[2]->gameObject().GetComponent<LayoutElement>()->flexibleWidth = 0;
    group->childForceExpandWidth = false;
    group->childAlignment = TextAnchor::MiddleRight;
    Frame();
    EXPECT_NEAR(ScreenRect(*kids[2]).xMax(), 490, 0.01f);
    EXPECT_NEAR(ScreenRect(*kids[0]).x, 150, 0.01f);
}

TEST_F(UiTest, AFittedColumnGrowsWithItsChildren) {
    Canvas& canvas = MakeCanvas();
    RectTransform& list = Make("List", canvas, {200, 10}, {}, {0, 1}, {0, 1});
    // The top-left corner is the fixed point, so the list grows downward when the fitter changes
    // its height.
    list.pivot = {0, 1};
    auto* group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    // The children keep the heights they were made with, and the column's preferred height is
    // their sum plus the gaps.
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    auto* fitter = list.gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) Make("Item", list, {200, 30 + 10.0f * static_cast<float>(i)});
    Frame();
    EXPECT_NEAR(list.rect().height, 30 + 40 + 50 + 60 + 3 * 10, 0.01f);
    // The four items and three gaps come to 210, so the last item's lower edge meets the bottom of
    // the fitted list, 210 below the top of the screen.
    EXPECT_NEAR(ScreenRect(*list.transform().GetChild(3)->gameObject().GetComponent<RectTransform>()).yMin(), 720 - 210,
                0.01f);
}

TEST_F(UiTest, GridsFillRowsFromTheirCorner) {
    Canvas& canvas = MakeCanvas();
    RectTransform& grid = Make("Grid", canvas, {350, 400}, {}, {0, 1}, {0, 1});
    grid.pivot = {0, 1};
    auto* g = grid.gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    struct Case {
        GridConstraint constraint;
        int count;
        GridCorner corner;
        Vector2 fifth;  // top-left of the fifth cell, from the grid's top left (y down)
    };
    // Three columns need 3 x 100 + 2 x 10 = 320 of the 350; a fourth would need 430. The fifth
    // cell is then in the second row and second column, at (110, 55). With two columns it opens
    // the third row, 2 x 55 = 110 down. From the right corner that first column is the right one
    // of the pair, at x = 110.
    const Case cases[] = {
        {GridConstraint::Flexible, 0, GridCorner::UpperLeft, {110, 55}},  // three columns fit
        {GridConstraint::FixedColumnCount, 2, GridCorner::UpperLeft, {0, 110}},
        {GridConstraint::FixedColumnCount, 2, GridCorner::UpperRight, {110, 110}},
    };
    // The six cells are made in the first round and kept, so later rounds show that a changed
    // constraint moves existing children.
    for (const Case& c : cases) {
        while (grid.transform().ChildCount() < 6) Make("Cell", grid, {1, 1});
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        g->startCorner = c.corner;
        Frame();
        const Rect r = ScreenRect(*grid.transform().GetChild(4)->gameObject().GetComponent<RectTransform>());
        EXPECT_NEAR(r.x, c.fifth.x, 0.01f) << static_cast<int>(c.constraint);
        EXPECT_NEAR(720 - r.yMax(), c.fifth.y, 0.01f) << static_cast<int>(c.constraint);
        // The cells were made 1 x 1, so a width of 100 shows that the grid's cell size replaces
        // their own.
        EXPECT_NEAR(r.width, 100, 0.01f);
    }
}

}  // namespace
}  // namespace engine::test
