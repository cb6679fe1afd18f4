// Kept triangles: a canvas writes its triangles again exactly when something
// it shows changed, what it keeps is what writing everything anew gives, a
// graphic that still fits where it stood is overwritten there, and without
// draw data the layout and the pointer work as with it.
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/AllocationCounter.h"

namespace engine::test {
namespace {

bool SameLists(const UiDrawList& a, const UiDrawList& b) {
    if (a.vertices.size() != b.vertices.size() || a.indices != b.indices || a.batches.size() != b.batches.size())
        return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        const UiVertex &x = a.vertices[i], &y = b.vertices[i];
        if (!(x.position == y.position) || !(x.uv == y.uv) || x.color.r != y.color.r || x.color.g != y.color.g ||
            x.color.b != y.color.b || x.color.a != y.color.a)
            return false;
    }
    for (std::size_t i = 0; i < a.batches.size(); ++i) {
        const UiDrawBatch &x = a.batches[i], &y = b.batches[i];
        if (x.texture != y.texture || x.firstIndex != y.firstIndex || x.indexCount != y.indexCount ||
            x.clipped != y.clipped || (x.clipped && !(x.clip == y.clip)))
            return false;
    }
    return true;
}

/// A HUD-like canvas (a faded panel with a text, an icon and a column) above a
/// second canvas that never changes.
class DrawCache : public UiTest {
protected:
    DrawCache() { BuildScreen(); }

    void BuildScreen() {
        Canvas& back = MakeCanvas("Back", 0);
        Make("Sky", back, {400, 300}).gameObject().AddComponent<Image>()->color = Color(0.2f, 0.4f, 0.8f);
        backRoot = &back.gameObject();
        Canvas& hud = MakeCanvas("Hud", 1);
        hudRoot = &hud.gameObject();
        panel = &Make("Panel", hud, {600, 400});
        panel->gameObject().AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
        group = panel->gameObject().AddComponent<CanvasGroup>();
        label = Make("Clock", *panel, {300, 60}, {0, 150}).gameObject().AddComponent<Text>();
        label->text = "00.00";
        label->fontSize = 30;
        shadow = label->gameObject().AddComponent<Shadow>();
        icon = &Make("Icon", *panel, {40, 40}, {-200, 0});
        iconImage = icon->gameObject().AddComponent<Image>();
        RectTransform& column = Make("Column", *panel, {200, 200}, {100, -50});
        column.gameObject().AddComponent<VerticalLayoutGroup>()->spacing = 4;
        for (int i = 0; i < 3; ++i) Make("Row", column, {200, 30}).gameObject().AddComponent<Image>();
        mask = column.gameObject().AddComponent<RectMask2D>();
        mask->SetEnabled(false);
        for (int i = 0; i < 2; ++i) Frame();
    }

    void DropScreen() {
        world.DestroyImmediate(hudRoot);
        world.DestroyImmediate(backRoot);
        Frame();
    }

    UiSystem& Ui() { return UiSystem::Of(world); }

    /// The screen dropped and made again, as it stands after its first frames.
    void FreshScreen() {
        DropScreen();
        BuildScreen();
    }

    /// Whether the draw list is what writing every canvas anew gives; it is that afterwards.
    bool SameAsWrittenAnew() {
        const UiDrawList kept = Ui().DrawList();
        Ui().RebuildAll();
        return SameLists(kept, Ui().DrawList());
    }

    /// A sprite with a texture of its own, which the HUD's images do not share.
    static std::shared_ptr<Sprite> SpriteOfItsOwn() {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture.Set(std::make_shared<Texture2D>(4, 4));
        return sprite;
    }

    /// On a fresh screen, one change and the frame after it: the HUD canvas alone is written again, and the
    /// draw list shows the change as writing everything anew does. Gives how many canvases that frame only
    /// overwrote.
    long ChangedFrame(const std::function<void()>& change) {
        FreshScreen();
        UiSystem& ui = Ui();
        const UiDrawList before = ui.DrawList();
        const long builds = ui.CanvasBuildCount();
        const long patches = ui.CanvasPatchCount();
        change();
        Frame();
        const long overwritten = ui.CanvasPatchCount() - patches;
        EXPECT_EQ(ui.CanvasBuildCount(), builds + 1) << "the HUD canvas alone is written again";
        EXPECT_FALSE(SameLists(before, ui.DrawList())) << "the draw list shows the change";
        EXPECT_TRUE(SameAsWrittenAnew()) << "kept and rewritten triangles differ";
        return overwritten;
    }

    GameObject* backRoot = nullptr;
    GameObject* hudRoot = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* icon = nullptr;
    CanvasGroup* group = nullptr;
    Text* label = nullptr;
    Shadow* shadow = nullptr;
    Image* iconImage = nullptr;
    RectMask2D* mask = nullptr;
};

TEST_F(DrawCache, EachChangeShownWritesItsCanvasOnceAndMatchesAFullRebuild) {
    const auto sprite = SpriteOfItsOwn();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a text's string", [this] { label->text = "00.17"; }},
        {"a text's colour", [this] { label->color = Color::red(); }},
        {"a text's size", [this] { label->fontSize = 24; }},
        {"an image's colour", [this] { iconImage->color = Color::green(); }},
        {"an image's sprite", [this, &sprite] { iconImage->SetSprite(sprite); }},
        {"an image's fill",
         [this] {
             iconImage->type = ImageType::Filled;
             iconImage->fillAmount = 0.25f;
         }},
        {"an object made inactive", [this] { icon->gameObject().SetActive(false); }},
        {"a graphic disabled", [this] { iconImage->SetEnabled(false); }},
        {"a rectangle's size",
         [this] {
             icon->sizeDelta = {60, 40};
         }},
        {"a rectangle's position",
         [this] {
             icon->anchoredPosition = {-190, 0};
         }},
        {"a group's alpha", [this] { group->alpha = 0.5f; }},
        {"a parent moved",
         [this] {
             panel->anchoredPosition = {30, 0};
         }},
        {"a parent turned",
         [this] {
             panel->transform().SetLocalEulerAngles({0, 0, 10});
         }},
        {"a mask turned on", [this] { mask->SetEnabled(true); }},
        {"a shadow's colour", [this] { shadow->effectColor = Color::blue(); }},
        {"a child added to a layout group",
         [this] {
             Make("Row", *RectTransform::Of(panel->transform().Find("Column")->gameObject()), {200, 30})
                 .gameObject()
                 .AddComponent<Image>();
         }},
        {"an object destroyed", [this] { world.DestroyImmediate(&icon->gameObject()); }},
        // The components found on a rectangle are kept from frame to frame.
        {"a graphic removed", [this] { world.DestroyImmediate(iconImage); }},
        {"a shadow swapped for another of the same count",
         [this] {
             world.DestroyImmediate(shadow);
             label->gameObject().AddComponent<Shadow>()->effectColor = Color::green();
         }},
    };
    UiSystem& ui = Ui();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangedFrame(c.change);
        const long rewritten = ui.CanvasBuildCount();
        Frame();
        EXPECT_EQ(ui.CanvasBuildCount(), rewritten) << "the next frame writes nothing";
    }
}

TEST_F(DrawCache, ACanvasWrittenAgainCopiesTheGraphicsThatShowWhatTheyShowedBefore) {
    UiSystem& ui = Ui();
    struct Case {
        const char* what;
        std::function<void()> change;
        long written;  // graphics written anew
        long moved;    // graphics that only moved, their last triangles placed anew; the others are copied
    };
    const Case cases[] = {
        {"a text's string", [this] { label->text = "00.17"; }, 1, 0},
        {"an image's colour", [this] { iconImage->color = Color::green(); }, 1, 0},
        {"a shadow's colour", [this] { shadow->effectColor = Color::blue(); }, 1, 0},
        {"a rectangle moved",
         [this] {
             icon->anchoredPosition = {-190, 0};
         },
         0, 1},
        {"a rectangle sized",
         [this] {
             icon->sizeDelta = {60, 40};
         },
         1, 0},
        // The panel, the clock (its shadow too), the icon and the three rows.
        {"a parent moved",
         [this] {
             panel->anchoredPosition = {30, 0};
         },
         0, 6},
        {"a parent turned",
         [this] {
             panel->transform().SetLocalEulerAngles({0, 0, 10});
         },
         0, 6},
        {"a parent moved and a text changed",
         [this] {
             panel->anchoredPosition = {30, 0};
             label->text = "00.17";
         },
         1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshScreen();
        const long writes = ui.GraphicWriteCount();
        const long moves = ui.GraphicMoveCount();
        c.change();
        Frame();
        EXPECT_EQ(ui.GraphicWriteCount() - writes, c.written);
        EXPECT_EQ(ui.GraphicMoveCount() - moves, c.moved);
        EXPECT_TRUE(SameAsWrittenAnew()) << "copied and rewritten triangles differ";
    }
    // Every frame a clock that ticks: only it is written.
    const long writes = ui.GraphicWriteCount();
    for (int i = 0; i < 10; ++i) {
        label->text = "00." + std::to_string(10 + i);
        Frame();
    }
    EXPECT_EQ(ui.GraphicWriteCount() - writes, 10);
}

TEST_F(DrawCache, AGraphicThatStillFitsWhereItStoodIsOverwrittenThereAndMatchesAFullRebuild) {
    const auto sprite = SpriteOfItsOwn();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool overwritten;  // in place; else the canvas is written whole
    };
    const Case cases[] = {
        {"a text's string of as many letters", [this] { label->text = "00.17"; }, true},
        {"a text's colour", [this] { label->color = Color::red(); }, true},
        {"an image's colour", [this] { iconImage->color = Color::green(); }, true},
        {"a shadow's colour", [this] { shadow->effectColor = Color::blue(); }, true},
        {"a text and an image at once",
         [this] {
             label->text = "00.18";
             iconImage->color = Color::green();
         },
         true},
        {"a text's string grown", [this] { label->text = "100.00"; }, false},
        {"an image's sprite, a texture of its own", [this, &sprite] { iconImage->SetSprite(sprite); }, false},
        // A rectangle with nothing below it moves nothing but its own graphic.
        {"a rectangle moved",
         [this] {
             icon->anchoredPosition = {-190, 0};
         },
         true},
        {"a rectangle sized, as a bar's fill is",
         [this] {
             icon->sizeDelta = {60, 40};
         },
         true},
        {"a rectangle turned",
         [this] {
             icon->transform().SetLocalEulerAngles({0, 0, 10});
         },
         true},
        {"a parent moved",
         [this] {
             panel->anchoredPosition = {30, 0};
         },
         false},
        // A fade is each graphic's own change: the panel's, the text's with its shadow, the icon's, the rows'.
        {"a group's alpha", [this] { group->alpha = 0.5f; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChangedFrame(c.change), c.overwritten ? 1 : 0) << "overwritten in place";
    }
}

TEST_F(DrawCache, AFadingGroupIsOverwrittenFrameByFrameAndWrittenWholeWhereItMeetsOrLeavesNothing) {
    enum class Written { Nothing, Overwritten, Whole };
    struct Step {
        float alpha;
        Written written;
    };
    // Faded out, nothing under the group is written; faded in again, it all is.
    const Step steps[] = {{0.9f, Written::Overwritten}, {0.6f, Written::Overwritten}, {0.3f, Written::Overwritten},
                          {0.0f, Written::Whole},       {0.0f, Written::Nothing},     {0.4f, Written::Whole},
                          {0.8f, Written::Overwritten}, {0.8f, Written::Nothing},     {1.0f, Written::Overwritten}};
    UiSystem& ui = Ui();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.alpha);
        const long builds = ui.CanvasBuildCount();
        const long patches = ui.CanvasPatchCount();
        group->alpha = step.alpha;
        Frame();
        EXPECT_EQ(ui.CanvasBuildCount() - builds, step.written == Written::Nothing ? 0 : 1);
        EXPECT_EQ(ui.CanvasPatchCount() - patches, step.written == Written::Overwritten ? 1 : 0);
        EXPECT_TRUE(SameAsWrittenAnew()) << "overwritten and rewritten triangles differ";
    }
}

TEST_F(DrawCache, AClockTickingEveryFrameIsOverwrittenWithoutAllocating) {
    UiSystem& ui = Ui();
    for (int i = 0; i < 3; ++i) {
        label->text = "00.0" + std::to_string(i);
        Frame();
    }
    const long patches = ui.CanvasPatchCount();
    const long long before = test_support::AllocationCount();
    for (int i = 10; i < 70; ++i) {
        label->text.replace(3, 2, std::to_string(i));
        Frame();
    }
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    EXPECT_EQ(ui.CanvasPatchCount() - patches, 60);
    EXPECT_TRUE(SameAsWrittenAnew());
}

TEST_F(DrawCache, ACanvasOnlyOverwrittenKeepsItsGraphicsWhileAnotherIsWrittenWholeEveryFrame) {
    UiSystem& ui = Ui();
    Canvas& busy = MakeCanvas("Busy", 2);
    // A rectangle with another below it: moving it writes its canvas whole.
    RectTransform& runner = Make("Runner", busy, {20, 20});
    runner.gameObject().AddComponent<Image>();
    Make("Dot", runner, {4, 4}).gameObject().AddComponent<Image>();
    // Past twice the count of canvas writings after which a graphic not shown is forgotten: the first
    // forgetting finds nothing that old yet.
    for (int i = 0; i < 1300; ++i) {
        runner.anchoredPosition = {static_cast<float>(i % 300), 0};
        label->text = "00." + std::to_string(10 + i % 90);
        Frame();
    }
    // The clock grows: the HUD is written whole, its other graphics copied, not written anew.
    const long writes = ui.GraphicWriteCount();
    label->text = "100.00";
    Frame();
    EXPECT_EQ(ui.GraphicWriteCount() - writes, 1) << "the clock alone";
    EXPECT_TRUE(SameAsWrittenAnew());
}

TEST_F(DrawCache, FramesThatShowTheSameWriteNothing) {
    UiSystem& ui = Ui();
    const long builds = ui.CanvasBuildCount();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(ui.CanvasBuildCount(), builds);
    // Values set again to what they were, or changed and set back before the frame draws.
    label->text = std::string("00.00");
    label->color = label->color;
    iconImage->fillAmount = 1.0f;
    group->alpha = 0.3f;
    group->alpha = 1.0f;
    icon->anchoredPosition = {-200, 0};
    Frame();
    EXPECT_EQ(ui.CanvasBuildCount(), builds);
    EXPECT_EQ(label->LayoutCount(), 1) << "the text was laid out once, when first shown";
}

TEST_F(DrawCache, AFontAtlasGrownByOneCanvasRewritesTheKeptCanvasThatUsesIt) {
    SKIP_WITHOUT_FONT();
    auto font = std::make_shared<Font>();  // its own atlas, at the starting size
    font->path = Font::FindDefaultFontFile();
    ASSERT_TRUE(font->Load());
    label->font.Set(font);
    Canvas& top = MakeCanvas("Top", 5);
    auto* big = Make("Big", top, {1900, 800}).gameObject().AddComponent<Text>();
    big->font.Set(font);
    big->fontSize = 100;
    Frame();
    const int startHeight = font->Atlas().Height();
    for (char32_t c = 0x4E00; c < 0x4E00 + 80; ++c) Utf8::Append(big->text, c);
    Frame();
    ASSERT_GT(font->Atlas().Height(), startHeight) << "the top canvas grew the atlas";
    EXPECT_TRUE(SameAsWrittenAnew()) << "the clock below points at the glyphs where they are now";
}

TEST_F(DrawCache, WithoutDrawDataTheLayoutAndThePointerStayTheSame) {
    auto* button = icon->gameObject().AddComponent<Button>();
    int clicks = 0;
    auto sub = button->onClick.AddListener([&clicks] { ++clicks; });
    Frame();
    const Rect shown = ScreenRect(*icon);
    UiSystem& ui = Ui();
    ui.SetBuildsDrawData(false);
    panel->anchoredPosition = {50, 20};
    Frame();
    EXPECT_TRUE(ui.DrawList().vertices.empty());
    const Rect moved = ScreenRect(*icon);
    EXPECT_EQ(moved, Rect(shown.x + 50, shown.y + 20, shown.width, shown.height));
    const Vector2 centre = moved.center();
    ui.SetPointer(0, centre, true);
    Frame();
    ui.SetPointer(0, centre, false);
    Frame();
    EXPECT_EQ(clicks, 1);
    // A row added to the column is placed below the others.
    RectTransform& column = *RectTransform::Of(panel->transform().Find("Column")->gameObject());
    RectTransform& row = Make("Row", column, {200, 30});
    Frame();
    const Rect third = ScreenRect(*RectTransform::Of(column.transform().GetChild(2)->gameObject()));
    EXPECT_LE(ScreenRect(row).yMax(), third.yMin());
    EXPECT_EQ(ScreenRect(row).x, third.x);
    ui.SetBuildsDrawData(true);
    Frame();
    const UiDrawList kept = ui.DrawList();
    ui.RebuildAll();
    EXPECT_FALSE(kept.vertices.empty());
    EXPECT_TRUE(SameLists(kept, ui.DrawList()));
}

}  // namespace
}  // namespace engine::test
