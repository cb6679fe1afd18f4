/*
 * Checks Bounds, a box stored as centre and half-size with its corners derived from them. The
 * tests build boxes from centre and full size or from corners, grow them, and query containment,
 * overlap and distance. Growth steps run on one box in sequence, so later expectations depend on
 * earlier calls.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;

TEST(BoundsTest, CentreAndSizeGiveCorners) {
    const Bounds b({1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f});
    EXPECT_TRUE(b.extents.Equals({1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(b.min().Equals(Vector3::zero()));
    EXPECT_TRUE(b.max().Equals({2.0f, 4.0f, 6.0f}));
    EXPECT_TRUE(b.size().Equals({2.0f, 4.0f, 6.0f}));
}

TEST(BoundsTest, SetMinMaxAndEncapsulate) {
    Bounds b;
    b.SetMinMax({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f});
    EXPECT_TRUE(b.center.Equals({1.0f, 2.0f, 3.0f}));
    b.Encapsulate(Vector3(-1.0f, 5.0f, 3.0f));
    EXPECT_TRUE(Near(b.min(), {-1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(b.max(), {2.0f, 5.0f, 6.0f}));
    // The added box spans (-1, -1, 9) to (1, 1, 11), so only the lower y and upper z faces move.
    b.Encapsulate(Bounds({0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}));
    EXPECT_TRUE(Near(b.min(), {-1.0f, -1.0f, 0.0f}));
    EXPECT_TRUE(Near(b.max(), {2.0f, 5.0f, 11.0f}));
    // The amount is added to the full size, so each face moves out by 1.
    b.Expand(2.0f);
    EXPECT_TRUE(Near(b.min(), {-2.0f, -2.0f, -1.0f}));
    EXPECT_TRUE(Near(b.max(), {3.0f, 6.0f, 12.0f}));
}

TEST(BoundsTest, ContainsAndIntersectsIncludeFaces) {
    const Bounds b({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    EXPECT_TRUE(b.Contains({1.0f, 0.0f, -1.0f}));
    EXPECT_TRUE(b.Contains({0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(b.Contains({1.001f, 0.0f, 0.0f}));
    // The boxes share only the face x = 1, which counts as an intersection.
    EXPECT_TRUE(b.Intersects(Bounds({2.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f})));
    EXPECT_TRUE(b.Intersects(Bounds({0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f})));
    EXPECT_FALSE(b.Intersects(Bounds({0.0f, 2.5f, 0.0f}, {1.0f, 1.0f, 1.0f})));
}

TEST(BoundsTest, ClosestPointAndDistance) {
    const Bounds b({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 2.0f});
    // Coordinates are clamped separately, so y = 1, already inside, stays as it is.
    EXPECT_TRUE(b.ClosestPoint({5.0f, 1.0f, -2.0f}).Equals({1.0f, 1.0f, -1.0f}));
    EXPECT_EQ(b.SqrDistance({5.0f, 1.0f, -2.0f}), 16.0f + 0.0f + 1.0f);
    EXPECT_TRUE(b.ClosestPoint({0.5f, -1.0f, 0.0f}).Equals({0.5f, -1.0f, 0.0f}));
    EXPECT_EQ(b.SqrDistance({0.5f, -1.0f, 0.0f}), 0.0f);
}

}  // namespace
}  // namespace engine
