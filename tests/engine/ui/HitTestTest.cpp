// Which graphic a screen point lands on: through rotation, sibling and
// canvas order, clipping, and canvas groups that block or let through.
#include <cmath>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine::test {
namespace {

// A miss gives an empty string, not null, so that one EXPECT_STREQ serves hits and misses alike:
// it treats null and "" as different.
const char* NameAt(UiSystem& ui, Vector2 p) {
    Graphic* g = ui.Raycast(p);
    return g ? g->gameObject().Name().c_str() : "";
}

TEST_F(UiTest, HitsFollowRotationAndSiblingOrder) {
    Canvas& canvas = MakeCanvas();
    RectTransform& back = Make("Back", canvas, {400, 400});
    back.gameObject().AddComponent<Image>();
    // A long thin bar turned 45 degrees over the centre.
    RectTransform& bar = Make("Bar", canvas, {300, 20});
    bar.gameObject().AddComponent<Image>();
    bar.transform().SetLocalEulerAngles({0, 0, 45});
    // Its centre is 640 - 600 = 40 across and 360 - 300 = 60 up, the very point of the last case.
    // The miss there comes from raycastTarget alone.
    RectTransform& corner = Make("Corner", canvas, {50, 50}, {-600, -300});
    corner.gameObject().AddComponent<Image>()->raycastTarget = false;
    Frame();

    struct Case {
        Vector2 point;
        const char* expected;
    };
    // The points in Back tell the real shape from simpler ones. The turned bar's upright bounding
    // box reaches (150 + 10) x 0.707 = 113 each way, so it holds (740, 260), though that point is
    // 141 from the bar's long axis. The point (780, 360) would be on the bar if its rotation were
    // ignored, but is 99 away from the turned axis.
    const Case cases[] = {
        {{640 + 100, 360 + 100}, "Bar"},  // along the turned bar
        {{640 - 100, 360 - 100}, "Bar"},
        {{640 + 100, 360 - 100}, "Back"},  // inside the bar's unturned box, off the bar itself
        {{640 + 140, 360}, "Back"},
        {{640 + 250, 360 + 250}, ""},  // past both
        {{40, 60}, ""},                // on a graphic that does not catch the pointer
    };
    UiSystem& ui = UiSystem::Of(world);
    for (const Case& c : cases) EXPECT_STREQ(NameAt(ui, c.point), c.expected) << c.point.x << "," << c.point.y;

    bar.transform().SetAsFirstSibling();
    Frame();
    // The same point gave the bar before. Both graphics still contain it, so only the sibling
    // order has changed the answer.
    EXPECT_STREQ(NameAt(ui, {740, 460}), "Back") << "an earlier sibling lies underneath";
}

TEST_F(UiTest, CanvasGroupsBlockOrLetThePointerThrough) {
    Canvas& canvas = MakeCanvas();
    RectTransform& button = Make("Button", canvas, {200, 100});
    button.gameObject().AddComponent<Image>();
    button.gameObject().AddComponent<Button>();
    // A dialog over the whole screen with a see-through backdrop.
    RectTransform& dialog = Make("Dialog", canvas, {0, 0}, {}, {0, 0}, {1, 1});
    auto* group = dialog.gameObject().AddComponent<CanvasGroup>();
    RectTransform& backdrop = Make("Backdrop", dialog, {0, 0}, {}, {0, 0}, {1, 1});
    // Fully transparent, yet it catches the pointer in the first case: hits go by rectangle and
    // flags, not by what can be seen.
    backdrop.gameObject().AddComponent<Image>()->color = Color::clear();
    // Centred at (640, 560), well above the button, whose top edge is at 410. With the dialog let
    // through there is nothing beneath the label, hence the empty name in the second case.
    RectTransform& label = Make("Label", dialog, {50, 50}, {0, 200});
    auto* labelGroup = label.gameObject().AddComponent<CanvasGroup>();
    label.gameObject().AddComponent<Image>();
    Frame();

    struct Case {
        bool blocks;
        bool labelIgnoresParents;
        const char* atButton;
        const char* atLabel;
    };
    const Case cases[] = {
        {true, false, "Backdrop", "Label"},
        {false, false, "Button", ""},      // the whole dialog lets presses through
        {false, true, "Button", "Label"},  // a group ignoring its parents catches again
    };
    UiSystem& ui = UiSystem::Of(world);
    for (const Case& c : cases) {
        // No frame runs between setting the flags and asking, so the raycast has to read the
        // groups as they are now.
        group->blocksRaycasts = c.blocks;
        labelGroup->ignoreParentGroups = c.labelIgnoresParents;
        EXPECT_STREQ(NameAt(ui, {640, 360}), c.atButton) << c.blocks << c.labelIgnoresParents;
        EXPECT_STREQ(NameAt(ui, {640, 560}), c.atLabel) << c.blocks << c.labelIgnoresParents;
    }
}

TEST_F(UiTest, HigherCanvasesWinAndClippedPartsCannotBeHit) {
    Canvas& low = MakeCanvas("Low", 0);
    Canvas& high = MakeCanvas("High", 5);
    // The upper canvas covers only the middle 100 pixels. At (640, 460), 100 above the centre, the
    // point has left that image but is still within the 150 reach of the lower one.
    Make("OnHigh", high, {100, 100}).gameObject().AddComponent<Image>();
    Make("OnLow", low, {300, 300}).gameObject().AddComponent<Image>();
    // Spans 190 to 290 across. The image inside it spans 40 to 440, so x = 360 is on the image's
    // own rectangle but cut off by the mask.
    RectTransform& window = Make("Window", low, {100, 100}, {-400, 0});
    window.gameObject().AddComponent<RectMask2D>();
    Make("Wide", window, {400, 50}).gameObject().AddComponent<Image>();
    Frame();
    UiSystem& ui = UiSystem::Of(world);
    EXPECT_STREQ(NameAt(ui, {640, 360}), "OnHigh");
    EXPECT_STREQ(NameAt(ui, {640, 460}), "OnLow");
    EXPECT_STREQ(NameAt(ui, {240, 360}), "Wide");
    EXPECT_STREQ(NameAt(ui, {240 + 120, 360}), "") << "outside the mask";
    // The order is changed without a new frame, and the next raycast must already see it.
    high.sortingOrder = -1;
    EXPECT_STREQ(NameAt(ui, {640, 360}), "OnLow");
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(UiTest, WorldCanvasesProjectThroughTheirCamera) {
    GameObject* camObject = GameObject::Create("Camera");
    auto* cam = camObject->AddComponent<Camera>();
    Canvas& canvas = MakeCanvas("Sign");
    canvas.renderMode = RenderMode::WorldSpace;
    canvas.worldCamera = cam;
    canvas.transform().SetPosition({0, 0, 10});
    // World units here, not pixels: the canvas reaches 2 units to each side of its centre.
    canvas.GetComponent<RectTransform>()->sizeDelta = {4, 2};
    canvas.gameObject().AddComponent<Image>();
    Frame();
    // 60 degrees of height at 16:9: a world unit at 10 ahead spans 0.0974 of the half width.
    const float halfWidthPx = 2.0f / (10.0f * std::tan(30.0f * Mathf::Deg2Rad) * (1280.0f / 720.0f)) * 640.0f;
    UiSystem& ui = UiSystem::Of(world);
    struct Case {
        Vector2 point;
        bool hit;
    };
    const Case cases[] = {
        {{640, 360}, true}, {{640 + halfWidthPx - 3, 360}, true}, {{640 + halfWidthPx + 3, 360}, false}};
    for (const Case& c : cases) EXPECT_EQ(ui.Raycast(c.point) != nullptr, c.hit) << c.point.x;
    // Starts inside out, so the first vertex sets both corners. The box around the drawn vertices
    // shows that drawing uses the same projection as hit testing.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const UiVertex& v : ui.DrawList().vertices) {
        lo = Vector2::Min(lo, v.position);
        hi = Vector2::Max(hi, v.position);
    }
    EXPECT_NEAR(hi.x - lo.x, 2 * halfWidthPx, 0.01f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 360, 0.01f);
}

}  // namespace
}  // namespace engine::test
