// Scroll views: normalised positions over the hidden part of the content,
// dragging with a cancelled click, clamping and the elastic return.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace engine::test {
namespace {

// Drives a scroll view through its normalised positions and through simulated pointer input, then
// reads the content's anchoredPosition. MakeScroll builds the view and content in the fixture's
// world and must run before a test uses scroll or content. Pointer states are set on the UiSystem
// and followed by a frame, so a press, each drag step and a release are seen one after another.
// The last test builds separate worlds and ticks them itself.
class ScrollTest : public UiTest {
protected:
    /// A 400 x 200 view at the screen centre over a content of the given size, pinned to the view's top left.
    ScrollRect& MakeScroll(Vector2 contentSize) {
        Canvas& canvas = MakeCanvas();
        RectTransform& view = Make("View", canvas, {400, 200});
        view.gameObject().AddComponent<Image>();
        scroll = view.gameObject().AddComponent<ScrollRect>();
        content = &Make("Content", view, contentSize, {}, {0, 1}, {0, 1});
        // With anchors and pivot both at the top left, anchoredPosition is the offset between the
        // two top left corners: zero at the start, negative x when scrolled right, positive y when
        // scrolled down.
        content->pivot = {0, 1};
        scroll->content = content;
        return *scroll;
    }
    // Null until MakeScroll has run.
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, NormalisedPositionsMapToContentOffsets) {
    MakeScroll({1400, 600});
    struct Case {
        float h, v;
        Vector2 anchored;
    };
    // The hidden part is 1400 - 400 = 1000 wide and 600 - 200 = 400 high. So h = 0.25 gives x =
    // -250, and v, which counts from the bottom, gives y = (1 - 0.5) * 400 = 200.
    const Case cases[] = {
        {0, 1, {0, 0}},      // left edge, top edge
        {1, 1, {-1000, 0}},  // right edge
        {0.5f, 0, {-500, 400}},
        {0.25f, 0.5f, {-250, 200}},
    };
    for (const Case& c : cases) {
        scroll->SetHorizontalNormalizedPosition(c.h);
        scroll->SetVerticalNormalizedPosition(c.v);
        EXPECT_EQ(content->anchoredPosition, c.anchored) << c.h << "," << c.v;
        EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.h, 1e-4f);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.v, 1e-4f);
    }
}

TEST_F(ScrollTest, ContentNoLargerThanTheViewReadsAnEnd) {
    MakeScroll({300, 100});
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    content->anchoredPosition = {50, 0};
    // The content's box counts as view-sized, so only the side it sticks out on matters.
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    content->anchoredPosition = {-50, 0};
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1);
}

TEST_F(ScrollTest, DraggingScrollsAndCancelsTheClickOfAButtonInside) {
    MakeScroll({1400, 200});
    scroll->vertical = false;
    // Without inertia the content stays where the drag left it, so the later positions are exact.
    scroll->inertia = false;
    RectTransform& item = Make("Item", *content, {100, 100}, {300, -100}, {0, 1}, {0, 1});
    item.gameObject().AddComponent<Image>();
    auto* button = item.gameObject().AddComponent<Button>();
    int clicks = 0;
    auto sub = button->onClick.AddListener([&] { ++clicks; });
    Frame();
    UiSystem& ui = UiSystem::Of(world);
    // The view's left edge is at 640 - 200 = 440 and its top at 360 + 100 = 460; the item's offset
    // of (300, -100) from there gives (740, 360).
    const Vector2 onItem{440 + 300, 360};
    ui.SetPointer(0, onItem, true);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        ui.SetPointer(0, onItem - Vector2(20.0f * static_cast<float>(i), 0), true);
        Frame();
    }
    // The item has travelled with the pointer, so the release is still over the button; it is the
    // drag that must suppress the click, not a miss.
    ui.SetPointer(0, onItem - Vector2(200, 0), false);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition.x, -200, 0.5f) << "the content follows the finger from the press";
    EXPECT_EQ(content->anchoredPosition.y, 0) << "vertical scrolling is off";

    // The item now sits around x = 740 - 200 = 540, so a press at 740 misses it.
    ui.SetPointer(0, onItem, true);
    Frame();
    ui.SetPointer(0, onItem, false);
    Frame();
    EXPECT_EQ(clicks, 0) << "the item moved away from the pointer";
    ui.SetPointer(0, onItem - Vector2(200, 0), true);
    Frame();
    ui.SetPointer(0, onItem - Vector2(200, 0), false);
    Frame();
    EXPECT_EQ(clicks, 1) << "a tap without a drag clicks";
}

TEST_F(ScrollTest, ClampedStopsAtTheEdgeAndElasticSpringsBack) {
    struct Case {
        MovementType type;
        float whileHeld;  // content x after dragging 300 px right from the start
        float afterSecond;
    };
    // The content starts at its left edge, so a pull to the right has nothing to reveal: Clamped
    // holds it at 0, Unrestricted lets it go the full 940 - 640 = 300 and leaves it there.
    const Case cases[] = {
        {MovementType::Clamped, 0, 0},
        {MovementType::Unrestricted, 300, 300},
    };
    for (const Case& c : cases) {
        World w;
        UiScreen::Reset();
        Canvas& canvas = MakeCanvas();
        RectTransform& view = Make("View", canvas, {400, 200});
        view.gameObject().AddComponent<Image>();
        auto* s = view.gameObject().AddComponent<ScrollRect>();
        RectTransform& cont = Make("Content", view, {1400, 200}, {}, {0, 1}, {0, 1});
        cont.pivot = {0, 1};
        s->content = &cont;
        s->movementType = c.type;
        s->inertia = false;
        UiSystem& ui = UiSystem::Of(w);
        w.Tick(1.0 / 60);
        ui.SetPointer(0, {640, 360}, true);
        w.Tick(1.0 / 60);
        ui.SetPointer(0, {940, 360}, true);
        w.Tick(1.0 / 60);
        EXPECT_NEAR(cont.anchoredPosition.x, c.whileHeld, 0.5f) << static_cast<int>(c.type);
        ui.SetPointer(0, {940, 360}, false);
        // Sixty ticks of 1/60 s make the one second that afterSecond refers to.
        for (int i = 0; i < 60; ++i) w.Tick(1.0 / 60);
        EXPECT_NEAR(cont.anchoredPosition.x, c.afterSecond, 0.5f) << static_cast<int>(c.type);
    }
    // Elastic: pulled past the edge it gives less than the pointer moved, then returns.
    World w;
    MakeCanvas();
    RectTransform& view = Make("View", *GameObject::Find("Canvas")->GetComponent<Canvas>(), {400, 200});
    view.gameObject().AddComponent<Image>();
    auto* s = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& cont = Make("Content", view, {1400, 200}, {}, {0, 1}, {0, 1});
    cont.pivot = {0, 1};
    s->content = &cont;
    // No movementType is set here, so this part relies on elastic being the default of ScrollRect.
    s->inertia = false;
    UiSystem& ui = UiSystem::Of(w);
    w.Tick(1.0 / 60);
    ui.SetPointer(0, {640, 360}, true);
    w.Tick(1.0 / 60);
    ui.SetPointer(0, {940, 360}, true);
    w.Tick(1.0 / 60);
    // The bounds are loose: the content must move visibly yet stay short of the pointer's 300
    // pixels, whatever the exact resistance.
    EXPECT_GT(cont.anchoredPosition.x, 10);
    EXPECT_LT(cont.anchoredPosition.x, 290);
    ui.SetPointer(0, {940, 360}, false);
    for (int i = 0; i < 120; ++i) w.Tick(1.0 / 60);
    EXPECT_NEAR(cont.anchoredPosition.x, 0, 0.5f);
}

}  // namespace
}  // namespace engine::test
