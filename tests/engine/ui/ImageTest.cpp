// Image geometry: filled modes cover the asked share of the rectangle,
// sliced images keep their borders, colours carry the group alpha.
#include <cmath>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

// Sums half the absolute cross product of two sides of each triangle. The absolute value makes the
// winding irrelevant, and overlapping triangles count twice, so geometry drawn over itself shows
// up as too large an area.
float DrawnArea(const UiDrawList& list) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const Vector2 a = list.vertices[list.indices[i]].position;
        const Vector2 b = list.vertices[list.indices[i + 1]].position;
        const Vector2 c = list.vertices[list.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST_F(UiTest, FilledImagesCoverTheirShare) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = Make("Fill", canvas, {100, 100});
    auto* img = rt.gameObject().AddComponent<Image>();
    img->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    // An eighth of a turn from the middle of an edge ends on a corner and cuts off a triangle of
    // 50 x 50 / 2 = 1250, exactly 0.125 of 10000. Half of a 90 degree sweep ends on the diagonal
    // and covers 5000. The amounts 1 and 0 check the full square and the empty one.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f},  {FillMethod::Vertical, 1, true, 0.75f},
        {FillMethod::Radial360, 0, true, 0.125f}, {FillMethod::Radial360, 2, false, 0.625f},
        {FillMethod::Radial360, 1, true, 1.0f},   {FillMethod::Radial180, 0, true, 0.5f},
        {FillMethod::Radial90, 2, false, 0.5f},   {FillMethod::Radial360, 3, true, 0.0f},
    };
    UiSystem& ui = UiSystem::Of(world);
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        // One image serves all the cases, so each rebuild has to notice the changed fill fields
        // and replace the earlier geometry.
        ui.Rebuild();
        // On a square, sweeps that end on a corner or an edge's middle cover exactly their share.
        EXPECT_NEAR(DrawnArea(ui.DrawList()), 100 * 100 * c.amount, 1.0f)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST_F(UiTest, RadialFillSweepsFromItsOriginInItsDirection) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = Make("Dial", canvas, {100, 100});
    auto* img = rt.gameObject().AddComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 2;  // from the top
    img->fillAmount = 0.25f;
    UiSystem& ui = UiSystem::Of(world);
    struct Case {
        bool clockwise;
        Vector2 inside;  // a point of the filled quarter, relative to the centre
    };
    // A quarter turn clockwise from the top fills the upper right, x and y both 0 to 50 from the
    // centre. The other way mirrors it to x from -50 to 0.
    const Case cases[] = {{true, {25, 30}}, {false, {-25, 30}}};
    for (const Case& c : cases) {
        img->fillClockwise = c.clockwise;
        ui.Rebuild();
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const UiVertex& v : ui.DrawList().vertices) {
            // Measured from the screen's centre, which is also the image's centre.
            lo = Vector2::Min(lo, v.position - Vector2{640, 360});
            hi = Vector2::Max(hi, v.position - Vector2{640, 360});
        }
        EXPECT_TRUE(c.inside.x >= lo.x && c.inside.x <= hi.x && c.inside.y >= lo.y && c.inside.y <= hi.y)
            << c.clockwise;
        // A box of exactly 50 x 50 rules out a larger fill, such as the whole square, which would
        // contain the inside point too.
        EXPECT_NEAR(hi.x - lo.x, 50, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, 50, 1e-3f);
    }
}

TEST_F(UiTest, SlicedImagesKeepTheirBordersAndColoursCarryGroupAlpha) {
    auto tex = std::make_shared<Texture2D>(64, 64);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture.Set(tex);
    // Eight texture pixels on each side, cutting the sprite into a 3 x 3 grid: nine pieces of four
    // vertices each.
    sprite->border = {8, 8, 8, 8};
    Canvas& canvas = MakeCanvas();
    auto* group = canvas.gameObject().AddComponent<CanvasGroup>();
    // Set on the canvas, not on the image, so the alpha has to come down from a parent to reach
    // the vertices.
    group->alpha = 0.5f;
    RectTransform& rt = Make("Panel", canvas, {300, 100});
    auto* img = rt.gameObject().AddComponent<Image>();
    img->SetSprite(sprite);
    img->type = ImageType::Sliced;
    img->color = {1, 0, 0, 1};
    UiSystem& ui = UiSystem::Of(world);
    ui.Rebuild();
    const UiDrawList& list = ui.DrawList();
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, tex.get());
    // The bottom-left corner piece: 8 x 8 pixels of screen, 8 / 64 of the texture.
    EXPECT_EQ(list.vertices[0].position, Vector2(490, 310));
    EXPECT_EQ(list.vertices[2].position, Vector2(498, 318));
    EXPECT_EQ(list.vertices[2].uv, Vector2(0.125f, 0.125f));
    // Alpha 1 x 0.5 is 127.5 of 255, rounded up to 128. The red stays at full strength, as the
    // group scales only the alpha.
    EXPECT_EQ(list.vertices[0].color, Color32(255, 0, 0, 128));
    img->fillCenter = false;
    ui.Rebuild();
    // The list is held by reference and so shows the new rebuild. Leaving out the middle piece
    // takes away four vertices, 36 to 32.
    EXPECT_EQ(list.vertices.size(), 8u * 4u);
}

}  // namespace
}  // namespace engine::test
