// Anchored layout on a scaled screen canvas, at two resolutions, and the
// offset and conversion helpers.
#include <functional>
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::test {
namespace {

// One layout with the pixel rectangle it should give on each screen. The rectangles are x, y,
// width and height from the bottom left, while position and size are in canvas units before
// scaling.
struct AnchorCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect at720p;   // screen 1280 x 720
    Rect at1080p;  // screen 2340 x 1080, wider than the reference
};

TEST_F(UiTest, AnchoredRectsFollowTheScreenAtTwoResolutions) {
    Canvas& canvas = MakeCanvas();
    auto* scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 1;  // follow the height: 1080 / 720 = 1.5

    // On the larger screen the canvas is 2340 / 1.5 = 1560 units wide and 720 high. The button's
    // right edge is 10 x 1.5 = 15 pixels in, at 2325, and its left one 120 further, at 2205. On a
    // stretched axis the size adds to the span between the anchors: the bottom bar is 1560 - 20 =
    // 1540 units, or 2310 pixels, and the left half is 780 units, or 1170 pixels.
    const AnchorCase cases[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 100, 50},
         {1095, 502.5f, 150, 75}},
        {"top-right corner button",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {80, 40},
         {1190, 670, 80, 40},
         {2205, 1005, 120, 60}},
        {"bottom bar stretched across",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {-20, 60},
         {10, 5, 1260, 60},
         {15, 7.5f, 2310, 90}},
        {"left half, full height", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0, 640, 720}, {0, 0, 1170, 1080}},
    };
    struct Res {
        int w, h;
        float scale;
    };
    const Res resolutions[] = {{1280, 720, 1.0f}, {2340, 1080, 1.5f}};
    for (int r = 0; r < 2; ++r) {
        UiScreen::SetSize(resolutions[r].w, resolutions[r].h);
        for (const AnchorCase& c : cases) {
            RectTransform& rt = Make(c.what, canvas, c.size, c.position, c.anchorMin, c.anchorMax);
            // Set before anything is measured: the position places the pivot, so another pivot
            // shifts the whole rectangle.
            rt.pivot = c.pivot;
            const Rect got = ScreenRect(rt);
            const Rect want = r == 0 ? c.at720p : c.at1080p;
            EXPECT_NEAR(got.x, want.x, 0.01f) << c.what << " at " << resolutions[r].w;
            EXPECT_NEAR(got.y, want.y, 0.01f) << c.what << " at " << resolutions[r].w;
            EXPECT_NEAR(got.width, want.width, 0.01f) << c.what << " at " << resolutions[r].w;
            EXPECT_NEAR(got.height, want.height, 0.01f) << c.what << " at " << resolutions[r].w;
            // Removed again, so each case is measured alone on the canvas and the second
            // resolution builds its own.
            world.DestroyImmediate(&rt.gameObject());
        }
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(), resolutions[r].scale);
    }
}

TEST_F(UiTest, AScaledRootCanvasUnderAPlainObjectFillsTheScreen) {
    // Tools keep their canvas under a plain object of their own; its scale must not matter.
    for (const float parentScale : {1.0f, 2.0f}) {
        GameObject* holder = GameObject::Create("Tools");
        // The offset must drop out just as the scale does: both rounds expect the same rectangle.
        holder->transform().SetPosition({300, -40, 5});
        holder->transform().SetLocalScale({parentScale, parentScale, 1});
        Canvas& canvas = MakeCanvas("ToolsCanvas");
        canvas.transform().SetParent(&holder->transform(), false);
        auto* scaler = canvas.gameObject().AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        // The screen is smaller than the reference this time: 720 / 1080 is a factor of two
        // thirds. The 180 unit square becomes 120 pixels, with its corner at 1280 - 120 = 1160 and
        // 720 - 120 = 600.
        scaler->referenceResolution = {1920, 1080};
        scaler->matchWidthOrHeight = 1;
        RectTransform& corner = Make("Corner", canvas, {180, 180}, {0, 0}, {1, 1}, {1, 1});
        corner.pivot = {1, 1};
        const Rect got = ScreenRect(corner);
        EXPECT_NEAR(got.x, 1160, 0.01f) << parentScale;
        EXPECT_NEAR(got.y, 600, 0.01f) << parentScale;
        EXPECT_NEAR(got.width, 120, 0.01f) << parentScale;
        EXPECT_NEAR(got.height, 120, 0.01f) << parentScale;
        // Destroys the canvas beneath it as well, so the next round starts without the old one.
        world.DestroyImmediate(holder);
    }
}

TEST(CanvasScalerFactor, MatchModesBlendWidthAndHeightInLogSpace) {
    struct Case {
        ScreenMatchMode mode;
        float match;
        Vector2 screen;
        float expected;
    };
    // The width asks for 2560 / 1280 = 2 and the height for 720 / 720 = 1. Halfway between their
    // logarithms is 2 to the power 0.5 = 1.414, where a plain average would give 1.5. Expand takes
    // the smaller factor and Shrink the larger.
    const Case cases[] = {
        {ScreenMatchMode::MatchWidthOrHeight, 0, {2560, 720}, 2.0f},
        {ScreenMatchMode::MatchWidthOrHeight, 1, {2560, 720}, 1.0f},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {2560, 720}, 1.41421356f},
        {ScreenMatchMode::Expand, 0, {2560, 720}, 1.0f},
        {ScreenMatchMode::Shrink, 0, {2560, 720}, 2.0f},
    };
    for (const Case& c : cases) {
        World world;
        auto* s = GameObject::Create("Canvas")->AddComponent<CanvasScaler>();
        s->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        s->referenceResolution = {1280, 720};
        s->screenMatchMode = c.mode;
        s->matchWidthOrHeight = c.match;
        // The screen size is passed in, so the formula is tested without changing the size that
        // UiScreen holds.
        EXPECT_NEAR(s->ComputeScaleFactor(c.screen), c.expected, 1e-4f) << static_cast<int>(c.mode) << " " << c.match;
    }
}

// The scaler a root canvas found is kept from frame to frame: each change to it shows in the next layout.
TEST_F(UiTest, ARootCanvasFollowsItsScalerAddedChangedOrRemoved) {
    Canvas& canvas = MakeCanvas();
    RectTransform& root = *RectTransform::Of(canvas.gameObject());
    CanvasScaler* scaler = nullptr;
    // Writes to the scaler variable outside it, which the later steps capture too. They therefore
    // act on the scaler added last.
    const auto add = [&] {
        scaler = canvas.gameObject().AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {640, 360};  // half the screen: a factor of 2
    };
    // The steps build on one another and their order matters: "on again" expects 320 x 180 because
    // the changed reference outlasts being switched off. Each size is the screen divided by the
    // factor, 1280 / 2 = 640 or 1280 / 4 = 320. The references have the screen's own shape, so
    // width and height agree on the factor. After "removed" the pointer is stale until the next
    // step assigns a new one.
    const struct {
        const char* what;
        std::function<void()> change;
        Vector2 size;
    } steps[] = {
        {"no scaler", [] {}, {1280, 720}},
        {"a scaler added", add, {640, 360}},
        {"its reference changed",
         [&] {
             scaler->referenceResolution = {320, 180};
         },
         {320, 180}},
        {"switched off", [&] { scaler->SetEnabled(false); }, {1280, 720}},
        {"on again", [&] { scaler->SetEnabled(true); }, {320, 180}},
        {"removed", [&] { world.DestroyImmediate(scaler); }, {1280, 720}},
        {"another added", add, {640, 360}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Frame();
        // The root canvas's own size is what the scaler changes: a larger factor leaves fewer
        // units across the same screen.
        EXPECT_EQ(root.sizeDelta, step.size);
    }
}

TEST_F(UiTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    Canvas& canvas = MakeCanvas();
    // Stretched over the canvas, so its offsets are the distances of its edges from the screen's
    // edges.
    RectTransform& rt = Make("Panel", canvas, {0, 0}, {}, {0, 0}, {1, 1});
    rt.SetOffsetMin({20, 10});
    // Measured from the upper right corner, so negative values move inward. The width is 1280 - 20
    // - 30 = 1230 and the height 720 - 10 - 40 = 670.
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(ScreenRect(rt), Rect(20, 10, 1280 - 50, 720 - 50));
    // Moving the left edge alone has to change both the position and the size: the width grows
    // from 1230 to 1250 while the right edge stays at 1250.
    rt.SetOffsetMin({0, 10});
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40)) << "the right and top edges stay";
    EXPECT_EQ(ScreenRect(rt), Rect(0, 10, 1280 - 30, 720 - 50));
}

TEST_F(UiTest, ScreenPointsConvertIntoRotatedAndScaledRects) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = Make("Dial", canvas, {200, 100}, {100, 0});
    rt.transform().SetLocalEulerAngles({0, 0, 90});
    rt.transform().SetLocalScale({2, 2, 1});
    Vector2 local;
    // The rect's centre sits at (740, 360); its local +x now points up the screen, scaled twice.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {740, 380}, local));
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // Turned and doubled, the rectangle is 200 wide and 400 high, from 640 to 840 across and 160
    // to 560 up. Without the turn it would reach from 540 to 940, and both answers would be the
    // other way round.
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(rt, {740, 550}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(rt, {900, 360}));

    RectTransform& other = Make("Other", canvas, {50, 50}, {-300, 0});
    // The other centre is 400 pixels to the left. The dial's local +y points left after the turn,
    // so that becomes 400 / 2 = 200 along y and nothing along x. Its 50 pixel side shrinks to 25
    // in the same way.
    const Rect box = other.BoundsIn(rt);
    EXPECT_NEAR(box.center().x, 0, 1e-3f);
    EXPECT_NEAR(box.center().y, 200, 1e-3f);
    EXPECT_NEAR(box.width, 25, 1e-3f);
}

TEST_F(UiTest, SafeAreaIsClampedAndFollowsAFullScreenResize) {
    UiScreen::SetSize(2000, 1000);
    // No safe area has been set by hand yet, so it covers the whole of the new screen.
    EXPECT_EQ(UiScreen::SafeArea(), Rect(0, 0, 2000, 1000));
    // Spans -50 to 1850 across and 0 to 1200 up. Clamping trims the edges and does not shift the
    // area: the width becomes 1850, not 1900, and the height stops at 1000.
    UiScreen::SetSafeArea({-50, 0, 1900, 1200});
    EXPECT_EQ(UiScreen::SafeArea(), Rect(0, 0, 1850, 1000));
}

TEST_F(UiTest, ARootCanvasUnderAPlainObjectFitsTheScreenAsOneAtTheRoot) {
    // A screen kept by a scene object (scaled, as an authoring slip might leave it) holds its canvas.
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetLocalScale({2, 2, 1});
    Canvas& canvas = MakeCanvas();
    canvas.transform().SetParent(&holder->transform(), false);
    auto* scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 1;
    // Resized after the canvas is in place. The factor becomes 1080 / 720 = 1.5, and the corner
    // box has to land where the same box does on a canvas without a parent, with the holder's
    // scale of 2 cancelled out.
    UiScreen::SetSize(2340, 1080);
    RectTransform& corner = Make("Corner", canvas, {80, 40}, {-10, -10}, {1, 1}, {1, 1});
    corner.pivot = {1, 1};
    const Rect got = ScreenRect(corner);
    EXPECT_NEAR(got.x, 2205, 0.01f);
    EXPECT_NEAR(got.y, 1005, 0.01f);
    EXPECT_NEAR(got.width, 120, 0.01f);
    EXPECT_NEAR(got.height, 60, 0.01f);
}

TEST_F(UiTest, ARectangleGivenToAParentFoundWithoutOneIsItsParentFromThen) {
    // A name label over a car: the car has no rectangle, and the label asks for one every frame.
    GameObject* car = GameObject::Create("Car");
    GameObject* label = GameObject::Create("Label");
    auto* rt = label->AddComponent<RectTransform>();
    label->transform().SetParent(&car->transform(), false);
    // Stretched anchors make the size depend on the parent: the width is the parent's minus 20,
    // the height the parent's own.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {-20, 0};
    EXPECT_EQ(rt->ParentRect(), nullptr);
    // Asked once before this frame and again after it, so an answer of "none" that is remembered
    // gets its chance to be wrong later on.
    Frame();
    GameObject::Create("Elsewhere")->AddComponent<RectTransform>();
    EXPECT_EQ(rt->ParentRect(), nullptr) << "a rectangle made elsewhere";
    // Without a parent rectangle the anchors span nothing, which leaves just the size itself, 0 -
    // 20.
    EXPECT_FLOAT_EQ(rt->rect().width, -20);

    auto* given = car->AddComponent<RectTransform>();
    given->sizeDelta = {340, 72};
    // The rectangle was added to the parent, and nothing on the label changed. The label still has
    // to find it without a frame in between; 340 - 20 = 320 then follows from its size.
    EXPECT_EQ(rt->ParentRect(), given);
    EXPECT_FLOAT_EQ(rt->rect().width, 320);
    EXPECT_FLOAT_EQ(rt->rect().height, 72);

    // Moving away has to drop the remembered parent, although the car and its rectangle still
    // exist.
    label->transform().SetParent(&GameObject::Create("Other")->transform(), false);
    EXPECT_EQ(rt->ParentRect(), nullptr) << "moved under another plain object";
}

TEST_F(UiTest, ACanvasIsARootUntilACanvasComesAboveIt) {
    // A world canvas two plain objects down (a label on a car's body), asked every frame.
    GameObject* car = GameObject::Create("Car");
    GameObject* body = GameObject::Create("Body");
    body->transform().SetParent(&car->transform(), false);
    Canvas& label = MakeCanvas("Label");
    label.renderMode = RenderMode::WorldSpace;
    label.transform().SetParent(&body->transform(), false);
    Canvas& screen = MakeCanvas("Screen");
    // Filled in by the second step and destroyed by the third, so those two have to stay in this
    // order.
    Canvas* onCar = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool root;
    };
    // Each step starts from the state the last one left. Some change the canvas's own parent,
    // others only something further up: a component added to the car, or the body moved with the
    // canvas still on it. A remembered answer has to notice both kinds.
    const Step steps[] = {
        {"under plain objects", [] {}, true},
        {"a canvas added to the car", [&] { onCar = car->AddComponent<Canvas>(); }, false},
        {"that canvas destroyed", [&] { world.DestroyImmediate(onCar); }, true},
        {"moved under the screen canvas", [&] { label.transform().SetParent(&screen.transform(), false); }, false},
        {"moved back onto the body", [&] { label.transform().SetParent(&body->transform(), false); }, true},
        {"the body moved under the screen canvas", [&] { body->transform().SetParent(&screen.transform(), false); },
         false},
        {"the body moved to the top", [&] { body->transform().SetParent(nullptr, false); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        // Asked before any frame has run and once more after one, so the answer must be right at
        // once and must not be replaced by an older one during the frame.
        EXPECT_EQ(label.IsRootCanvas(), step.root) << step.what;
        Frame();
        EXPECT_EQ(label.IsRootCanvas(), step.root) << step.what << ", a frame later";
    }
}

}  // namespace
}  // namespace engine::test
