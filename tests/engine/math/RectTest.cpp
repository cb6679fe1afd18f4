/*
 * Checks the geometry of Rect, which is stored as a corner plus width and height, with its far
 * edges and centre derived from them. The tests cover the setters, point and overlap queries
 * including negative sizes, and the mapping to and from 0..1 coordinates.
 */
#include <gtest/gtest.h>

#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;

TEST(RectTest, DerivedEdgesAndCentre) {
    const Rect r(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(r.xMin(), 1.0f);
    EXPECT_EQ(r.xMax(), 4.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 6.0f);
    EXPECT_TRUE(r.center().Equals({2.5f, 4.0f}));
    EXPECT_TRUE(r.size().Equals({3.0f, 4.0f}));
    EXPECT_TRUE(r.position().Equals({1.0f, 2.0f}));
    EXPECT_EQ(Rect::MinMaxRect(1.0f, 2.0f, 4.0f, 6.0f), r);
}

TEST(RectTest, SettersKeepTheOppositeEdge) {
    Rect r(1.0f, 2.0f, 3.0f, 4.0f);
    // The calls build on each other: the width becomes 4 - 0 = 4, then the height 10 - 2 = 8, and
    // centring on the origin moves the corner to (-2, -4).
    r.SetXMin(0.0f);
    EXPECT_EQ(r.xMax(), 4.0f);
    EXPECT_EQ(r.width, 4.0f);
    r.SetYMax(10.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.height, 8.0f);
    r.SetCenter({0.0f, 0.0f});
    EXPECT_EQ(r, Rect(-2.0f, -4.0f, 4.0f, 8.0f));
}

TEST(RectTest, ContainsIncludesMinEdgesOnly) {
    const Rect r(0.0f, 0.0f, 2.0f, 1.0f);
    struct Case {
        Vector2 point;
        bool inside;
    };
    // Leaving out the max edges means that two rectangles side by side never both claim a point on
    // their shared edge.
    const Case cases[] = {
        {{0.0f, 0.0f}, true},  {{1.0f, 0.5f}, true},  {{1.999f, 0.999f}, true},
        {{2.0f, 0.5f}, false}, {{1.0f, 1.0f}, false}, {{-0.001f, 0.5f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
    // Negative sizes extend back from (2, 1), covering 0..2 by 0..1. The point counts as inside
    // only when inverted rectangles are allowed.
    const Rect flipped(2.0f, 1.0f, -2.0f, -1.0f);
    EXPECT_FALSE(flipped.Contains({1.0f, 0.5f}));
    EXPECT_TRUE(flipped.Contains({1.0f, 0.5f}, true));
}

TEST(RectTest, OverlapsNeedsSharedInterior) {
    const Rect r(0.0f, 0.0f, 2.0f, 2.0f);
    EXPECT_TRUE(r.Overlaps({1.0f, 1.0f, 2.0f, 2.0f}));
    EXPECT_TRUE(r.Overlaps({0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(r.Overlaps({2.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(r.Overlaps({0.0f, 3.0f, 1.0f, 1.0f}));
    // This one spans 1..3 on both axes once inverted sizes are allowed, and so shares 1..2 with r.
    EXPECT_FALSE(r.Overlaps({3.0f, 3.0f, -2.0f, -2.0f}));
    EXPECT_TRUE(r.Overlaps({3.0f, 3.0f, -2.0f, -2.0f}, true));
}

TEST(RectTest, NormalizedCoordinatesAreClamped) {
    const Rect r(1.0f, 2.0f, 4.0f, 8.0f);
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, {0.5f, 0.25f}), {3.0f, 4.0f}));
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, {3.0f, 4.0f}), {0.5f, 0.25f}));
    // Unclamped this would be (9 / 4, -12 / 8) = (2.25, -1.5).
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, {10.0f, -10.0f}), {1.0f, 0.0f}));
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, {-1.0f, 2.0f}), {1.0f, 10.0f}));
}

}  // namespace
}  // namespace engine
