// Text layout with the CJK font: best fit, wrapping, alignment, effects and
// the rule that a changed string relays out only its own text.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// Measures text through the sizes, line counts, layout counts and vertices it produces. MakeText
// adds a Text with a string and font size to a rectangle from the fixture; the tests then either
// query the component directly or rebuild the UI and read the draw list. Each test skips itself
// when the font is absent, since its numbers depend on real glyphs.
Text& MakeText(RectTransform& rt, const char* s, int size) {
    auto* t = rt.gameObject().AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    return *t;
}

TEST_F(UiTest, BestFitPicksTheLargestSizeThatFitsAndReportsIt) {
    SKIP_WITHOUT_FONT();
    Canvas& canvas = MakeCanvas();
    struct Case {
        const char* text;
        Vector2 box;
        int min, max;
        HorizontalWrapMode wrap;
    };
    const Case cases[] = {
        {"复活点", {300, 200}, 10, 60, HorizontalWrapMode::Wrap},
        {"复活点", {300, 40}, 10, 60, HorizontalWrapMode::Wrap},
        {"Finish the level to unlock the next one", {200, 200}, 8, 80, HorizontalWrapMode::Wrap},
        {"Finish the level", {120, 500}, 8, 80, HorizontalWrapMode::Overflow},
    };
    for (const Case& c : cases) {
        RectTransform& rt = Make("Label", canvas, c.box);
        Text& t = MakeText(rt, c.text, 14);
        t.resizeTextForBestFit = true;
        t.resizeTextMinSize = c.min;
        t.resizeTextMaxSize = c.max;
        t.horizontalOverflow = c.wrap;
        const int used = t.FontSizeUsedForBestFit();
        EXPECT_GE(used, c.min) << c.text;
        EXPECT_LE(used, c.max) << c.text;
        // The chosen size fits and one size more would not (unless at the maximum).
        t.resizeTextForBestFit = false;
        t.verticalOverflow = VerticalWrapMode::Overflow;
        // Best fit is switched off and its answer set as a plain size, so the measurements below
        // check it independently.
        t.fontSize = used;
        EXPECT_LE(t.PreferredHeight(), c.box.y + 0.01f) << c.text;
        // Width is checked only without wrapping; wrapped text that is too wide shows up as more
        // lines, and so as height.
        if (c.wrap == HorizontalWrapMode::Overflow) {
            EXPECT_LE(t.PreferredWidth(), c.box.x + 0.01f) << c.text;
        }
        if (used < c.max) {
            t.fontSize = used + 1;
            const bool tooTall = t.PreferredHeight() > c.box.y + 0.01f;
            const bool tooWide = c.wrap == HorizontalWrapMode::Overflow && t.PreferredWidth() > c.box.x + 0.01f;
            EXPECT_TRUE(tooTall || tooWide) << c.text << " at " << used + 1;
        }
        // Removes the label so that the cases do not pile up on the canvas.
        world.DestroyImmediate(&rt.gameObject());
    }
}

TEST_F(UiTest, WrappingBreaksBetweenWordsAndBetweenCjkCharacters) {
    SKIP_WITHOUT_FONT();
    Canvas& canvas = MakeCanvas();
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    // At 45 pixels nine characters fall into lines of 2, 2, 2, 2 and 1, which makes 5. The empty
    // line between two newlines counts as well, so the last text has 4.
    const Case cases[] = {
        {"one two three four", 2000, 1}, {"one two three four", 60, 4},
        {"前空翻前空翻前空翻", 2000, 1}, {"前空翻前空翻前空翻", 45, 5},  // two 20-pixel characters to a line
        {"a\nb\n\nc", 2000, 4},
    };
    for (const Case& c : cases) {
        RectTransform& rt = Make("Label", canvas, {c.width, 1000});
        Text& t = MakeText(rt, c.text, 20);
        EXPECT_EQ(t.LineCount(), c.lines) << c.text << " in " << c.width;
        world.DestroyImmediate(&rt.gameObject());
    }
}

TEST_F(UiTest, ChangingOneTextRelaysOutOnlyThatText) {
    SKIP_WITHOUT_FONT();
    Canvas& canvas = MakeCanvas();
    Text& clock = MakeText(Make("Clock", canvas, {200, 50}, {0, 100}), "00.00", 30);
    Text& coins = MakeText(Make("Coins", canvas, {200, 50}, {0, -100}), "0/20", 30);
    Frame();
    // Taken after a first frame, so the initial layout of both texts is left out of the
    // differences.
    const int clockBefore = clock.LayoutCount(), coinsBefore = coins.LayoutCount();
    for (int i = 0; i < 10; ++i) {
        // Each string differs from the one before, the first from "00.00" too, so ten frames must
        // give exactly ten layouts.
        clock.text = std::to_string(i) + ".50";
        Frame();
    }
    EXPECT_EQ(clock.LayoutCount() - clockBefore, 10);
    EXPECT_EQ(coins.LayoutCount() - coinsBefore, 0);
    coins.color = Color::red();  // colour is applied when drawing, not laid out
    Frame();
    EXPECT_EQ(coins.LayoutCount() - coinsBefore, 0);
    // A new rectangle size does count as a layout input, and costs one layout.
    coins.rectTransform()->sizeDelta = {300, 50};
    Frame();
    EXPECT_EQ(coins.LayoutCount() - coinsBefore, 1);
}

TEST_F(UiTest, AlignmentPlacesTheBlockAndEffectsDrawCopiesBeneath) {
    SKIP_WITHOUT_FONT();
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = Make("Title", canvas, {400, 200});
    Text& t = MakeText(rt, "GO!", 40);
    UiSystem& ui = UiSystem::Of(world);
    struct Case {
        TextAnchor anchor;
        float centreX, centreY;  // expected glyph-box centre relative to the rect centre, sign only
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, -1, 1}, {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::LowerRight, 1, -1}};
    for (const Case& c : cases) {
        t.alignment = c.anchor;
        ui.Rebuild();
        const auto& v = ui.DrawList().vertices;
        ASSERT_FALSE(v.empty());
        // The title is the only thing on the canvas, so the bounds of all vertices are the bounds
        // of its glyphs.
        Vector2 lo = v[0].position, hi = v[0].position;
        for (const UiVertex& x : v) {
            lo = Vector2::Min(lo, x.position);
            hi = Vector2::Max(hi, x.position);
        }
        const Vector2 centre = (lo + hi) * 0.5f - Vector2{640, 360};
        // Within 20 pixels of the centre counts as centred, since glyph shapes do not fill their
        // line evenly; y grows upwards, so UpperLeft expects (-1, 1).
        auto sign = [](float x) { return x > 20 ? 1.0f : (x < -20 ? -1.0f : 0.0f); };
        EXPECT_EQ(sign(centre.x), c.centreX) << static_cast<int>(c.anchor);
        EXPECT_EQ(sign(centre.y), c.centreY) << static_cast<int>(c.anchor);
    }
    ui.Rebuild();
    const std::size_t plain = ui.DrawList().vertices.size();
    auto* shadow = rt.gameObject().AddComponent<Shadow>();
    shadow->effectDistance = {3, -3};
    ui.Rebuild();
    // An assertion that stops the test, because the vertex at index plain is read next.
    ASSERT_EQ(ui.DrawList().vertices.size(), 2 * plain);
    const UiVertex& copy = ui.DrawList().vertices[0];
    // The copy fills the first plain vertices and the text follows in the same order, so index
    // plain is the counterpart of index 0.
    const UiVertex& glyph = ui.DrawList().vertices[plain];
    EXPECT_EQ(copy.position, glyph.position + Vector2(3, -3)) << "the shadow comes first, offset";
    EXPECT_EQ(copy.color, Color32(0, 0, 0, 128));
    // Switched off so that only the outline adds copies: four of them plus the text itself make 5
    // * plain.
    shadow->SetEnabled(false);
    rt.gameObject().AddComponent<Outline>();
    ui.Rebuild();
    EXPECT_EQ(ui.DrawList().vertices.size(), 5 * plain);
}

}  // namespace
}  // namespace engine::test
