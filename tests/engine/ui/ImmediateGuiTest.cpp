// Developer overlays drawn anew each frame: boxes and labels land where the
// overlay asks in screen pixels from the top left, reuse their objects from
// frame to frame, hide when not drawn and go with their owner.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

class ImmediateGuiTest : public UiTest {
protected:
    int Children(const GameObject& canvas) const { return canvas.transform().ChildCount(); }
    // Reaches a drawn item by its place in the canvas, in the order it was asked for. The index
    // must be below the child count, as the result is dereferenced unchecked.
    RectTransform& Item(const GameObject& canvas, int i) const {
        return *canvas.transform().GetChild(i)->gameObject().GetComponent<RectTransform>();
    }
};

TEST_F(ImmediateGuiTest, ItemsLandWhereTheOverlaySaysFromTheTopLeft) {
    GameObject* owner = GameObject::Create("Overlay");
    ImmediateGui gui(*owner);
    gui.Begin();
    // Overlay coordinates run down from the top: this box ends 600 + 80 = 680 below it, which is
    // 720 - 680 = 40 above the bottom of the screen.
    gui.Box({0, 600, 1280, 80}, Color::black());
    gui.Label({160, 0, 1280, 28}, "16.7 ms (60 fps, 60 avg fps)", 28, Color(0, 0, 0.5f, 1), TextAnchor::UpperLeft);
    gui.End();
    Frame();
    ASSERT_NE(gui.Canvas(), nullptr);
    ASSERT_EQ(Children(*gui.Canvas()), 2);
    // Screen rectangles have their origin at the bottom left.
    const Rect box = ScreenRect(Item(*gui.Canvas(), 0));
    EXPECT_NEAR(box.x, 0, 0.01f);
    EXPECT_NEAR(box.y, 720 - 680, 0.01f);
    EXPECT_NEAR(box.width, 1280, 0.01f);
    EXPECT_NEAR(box.height, 80, 0.01f);
    const Rect label = ScreenRect(Item(*gui.Canvas(), 1));
    EXPECT_NEAR(label.x, 160, 0.01f);
    // The label's top edge touches the top of the screen, so its bottom edge is one label height
    // below, at 692.
    EXPECT_NEAR(label.y, 720 - 28, 0.01f);
    // Looked for in the item and below it, so the test does not depend on which of those objects
    // carries the text.
    const Text* text = Item(*gui.Canvas(), 1).GetComponentInChildren<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "16.7 ms (60 fps, 60 avg fps)");
    EXPECT_EQ(text->fontSize, 28);
    EXPECT_TRUE(UiSystem::Of(world).IsVisible(Item(*gui.Canvas(), 0).gameObject()));
}

TEST_F(ImmediateGuiTest, LaterFramesReuseTheObjectsAndHideWhatIsNotDrawn) {
    GameObject* owner = GameObject::Create("Overlay");
    ImmediateGui gui(*owner);
    // The same two calls in each frame. Objects made anew each time would leave six children
    // instead of two.
    for (int frame = 0; frame < 3; ++frame) {
        gui.Begin();
        gui.Box({0, 0, 10, 10}, Color::black());
        gui.Label({0, 0, 10, 10}, "a", 12, Color::white(), TextAnchor::MiddleCenter);
        gui.End();
        Frame();
    }
    GameObject* canvas = gui.Canvas();
    ASSERT_EQ(Children(*canvas), 2);
    // One item fewer than before: the label's object stays as a child for later use and is only
    // switched off.
    gui.Begin();
    gui.Box({0, 0, 10, 10}, Color::black());
    gui.End();
    Frame();
    EXPECT_EQ(Children(*canvas), 2);
    EXPECT_TRUE(Item(*canvas, 0).gameObject().ActiveSelf());
    EXPECT_FALSE(Item(*canvas, 1).gameObject().ActiveSelf());
    gui.Begin();
    gui.End();
    // Checked without running a frame in between, so End itself has to hide what was not drawn.
    EXPECT_FALSE(Item(*canvas, 0).gameObject().ActiveSelf());
    EXPECT_EQ(gui.Canvas(), canvas);
}

TEST_F(ImmediateGuiTest, TheCanvasGoesWithItsOwnerAndItsOwnerFirst) {
    GameObject* owner = GameObject::Create("Overlay");
    {
        ImmediateGui gui(*owner);
        gui.Begin();
        gui.Box({0, 0, 10, 10}, Color::black());
        gui.End();
        // A Ref turns false once its object is destroyed. A plain pointer could not be asked that.
        const Ref<GameObject> canvas(gui.Canvas());
        // The owner goes first while the overlay object still lives, so the overlay is left to
        // find out on its next Begin.
        world.DestroyImmediate(owner);
        EXPECT_FALSE(canvas);
        // Drawing after the owner is gone makes nothing.
        gui.Begin();
        gui.Box({0, 0, 10, 10}, Color::black());
        gui.End();
        EXPECT_EQ(gui.Canvas(), nullptr);
    }
    GameObject* kept = GameObject::Create("Overlay");
    // Declared outside the block so that it outlives the overlay and can be checked after its
    // destructor has run.
    Ref<GameObject> canvas;
    {
        ImmediateGui gui(*kept);
        gui.Begin();
        gui.Box({0, 0, 10, 10}, Color::black());
        gui.End();
        canvas = gui.Canvas();
    }
    // The canvas is checked after a full frame, so its removal need not be immediate.
    Frame();
    EXPECT_FALSE(canvas) << "an overlay's end takes its canvas along";
    EXPECT_NE(kept, nullptr);
}

}  // namespace
}  // namespace engine::test
