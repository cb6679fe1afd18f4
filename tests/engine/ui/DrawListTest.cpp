// The draw list: screen pixels, draw order, batching by texture and clip,
// texture coordinates that hold when a font's atlas grows, and steady frames
// that allocate nothing.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/CountingAllocator.h"

namespace engine::test {
namespace {

// The visible images fall into three runs: two plain white ones, one with a texture, and one under
// a mask. A batch ends where its texture or its clip stops matching the next image, so neighbours
// that agree on both share one.
TEST_F(UiTest, BatchesSplitWhereTextureOrClipChanges) {
    auto texA = std::make_shared<Texture2D>(4, 4);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture.Set(texA);
    Canvas& canvas = MakeCanvas();
    Make("White1", canvas, {10, 10}, {-100, 0}).gameObject().AddComponent<Image>();
    Make("White2", canvas, {10, 10}, {-80, 0}).gameObject().AddComponent<Image>();
    Make("Sprite", canvas, {10, 10}, {-60, 0}).gameObject().AddComponent<Image>()->SetSprite(sprite);
    // Centred 100 right of the middle of a 1280 x 720 screen, at (740, 360). Half its 50 pixel
    // side to the left and down gives the clip corner (715, 335) expected below.
    RectTransform& clip = Make("Clip", canvas, {50, 50}, {100, 0});
    clip.gameObject().AddComponent<RectMask2D>();
    Make("Clipped", clip, {10, 10}).gameObject().AddComponent<Image>();
    // A disabled image adds no geometry. Four images remain, at four vertices each: the 16
    // vertices checked below.
    Make("Hidden", canvas, {10, 10}).gameObject().AddComponent<Image>()->SetEnabled(false);
    UiSystem& ui = UiSystem::Of(world);
    ui.Rebuild();
    const UiDrawList& list = ui.DrawList();
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].texture, nullptr);
    // Two quads of six indices each: both white images joined in one batch.
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    EXPECT_EQ(list.batches[1].texture, texA.get());
    EXPECT_FALSE(list.batches[1].clipped);
    EXPECT_TRUE(list.batches[2].clipped);
    EXPECT_EQ(list.batches[2].clip, Rect(715, 335, 50, 50));
    EXPECT_EQ(list.vertices.size(), 16u);
    // 640 - 100 - 5 = 535 across and 360 - 5 = 355 up. The first image made is also the first one
    // written.
    EXPECT_EQ(list.vertices[0].position, Vector2(535, 355)) << "bottom left of the first image, in pixels";
}

// Texture coordinates are fractions of the atlas size, so a taller atlas changes the right values
// for glyphs already written. The vertices of the rebuild that grew the atlas are compared with
// those of a second one in which the atlas has settled.
TEST_F(UiTest, ATextWhoseGlyphsGrowTheAtlasLeavesTheTextsBeforeItRight) {
    SKIP_WITHOUT_FONT();
    auto font = std::make_shared<Font>();  // its own atlas, at the starting size
    font->path = Font::FindDefaultFontFile();
    ASSERT_TRUE(font->Load());
    Canvas& canvas = MakeCanvas();
    auto* before = Make("Before", canvas, {300, 120}, {0, 400}).gameObject().AddComponent<Text>();
    before->font.Set(font);
    before->fontSize = 72;
    before->text = "15";
    // Eighty new characters at 100 pixels: more than the starting atlas holds.
    auto* after = Make("After", canvas, {1900, 800}, {0, -100}).gameObject().AddComponent<Text>();
    after->font.Set(font);
    after->fontSize = 100;
    // Consecutive code points, so no character repeats and each needs a glyph of its own.
    for (char32_t c = 0x4E00; c < 0x4E00 + 80; ++c) Utf8::Append(after->text, c);
    // Read before the rebuild, as the growth is measured against it.
    const int startHeight = font->Atlas().Height();

    UiSystem& ui = UiSystem::Of(world);
    ui.Rebuild();
    ASSERT_GT(font->Atlas().Height(), startHeight) << "the second text grew the atlas";
    // A copy, not a reference: the next rebuild writes the same list again, and the comparison
    // would then hold the list against itself.
    const std::vector<UiVertex> first = ui.DrawList().vertices;
    ui.RebuildAll();  // every glyph placed: written anew, nothing moves now
    const std::vector<UiVertex>& settled = ui.DrawList().vertices;
    ASSERT_EQ(first.size(), settled.size());
    std::size_t stale = 0, staleOfBefore = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const bool same = first[i].uv == settled[i].uv && first[i].position == settled[i].position;
        stale += same ? 0 : 1;
        // The condition reads as (same || i >= 8). Two characters at four vertices each are
        // indices 0 to 7, so this counts just the mismatches in the earlier text, for the failure
        // message.
        staleOfBefore += same || i >= 8 ? 0 : 1;  // "15" is the first two quads
    }
    EXPECT_EQ(stale, 0u) << "of " << first.size() << " vertices; " << staleOfBefore << " of the 8 of \"15\"";
}

TEST_F(UiTest, ASteadyScreenAllocatesNothingPerFrame) {
    Canvas& canvas = MakeCanvas();
    RectTransform& column = Make("Column", canvas, {300, 600});
    column.gameObject().AddComponent<VerticalLayoutGroup>()->spacing = 4;
    for (int i = 0; i < 20; ++i) {
        RectTransform& row = Make("Row", column, {300, 40});
        row.gameObject().AddComponent<Image>();
        row.gameObject().AddComponent<Button>();
        if (HaveFont()) {
            auto* t = Make("Label", row, {280, 30}).gameObject().AddComponent<Text>();
            // Characters beyond ASCII and a colour tag, so that the measured frames include labels
            // with both.
            t->text = "第 " + std::to_string(i) + " 行 <color=red>ok</color>";
        }
    }
    RectTransform& view = Make("View", canvas, {200, 200}, {400, 0});
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    // Larger than its 200 x 200 view on both axes, which leaves the scroll rect something to
    // scroll.
    RectTransform& content = Make("Content", view, {600, 600}, {}, {0, 1}, {0, 1});
    scroll->content = &content;
    UiSystem& ui = UiSystem::Of(world);
    // Warm-up: first-time work and buffer growth happen before the count is taken.
    for (int i = 0; i < 10; ++i) Frame();
    ui.SetPointer(0, {100, 100}, false);
    const long long before = test_support::AllocationCount();
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    // Keeps a count of zero from passing on an empty screen: the 20 row images alone make 20 x 4 =
    // 80 vertices.
    EXPECT_GT(ui.DrawList().vertices.size(), 80u);
}

}  // namespace
}  // namespace engine::test
