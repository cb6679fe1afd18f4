#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/AssetRef.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

template <class T>
class Fields;

/// A string drawn with a font in the rectangle. The layout is kept and
/// redone only when something it depends on changes (the string, the font,
/// the sizes, the rectangle), so a text that changes every frame costs only
/// its own layout, and a steady one nothing. Without a font of its own it
/// uses the game's CJK font.
class Text final : public Graphic {
public:
    static void Describe(Fields<Text>& f);

    std::string text;
    AssetRef<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    /// Off for strings from outside (player names): tags then show as typed.
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    void SetText(std::string_view value) { text.assign(value.data(), value.size()); }
    /// Rasterises the glyphs of `characters` at the sizes this text may use, so that showing them later in a
    /// level rasterises and allocates nothing.
    void WarmGlyphs(std::string_view characters);
    Font* ResolvedFont() const;
    /// The size the layout used: fontSize, or the best fit's choice.
    int FontSizeUsedForBestFit();
    float PreferredWidth();
    float PreferredHeight();
    /// Number of lines drawn.
    int LineCount();
    /// How many times the layout was redone (for tests and benchmarks).
    int LayoutCount() const { return layouts_; }

    void PrepareLayout(RectTransform& rt) override;
    void Populate(UiMeshWriter& writer, RectTransform& rt) override;
    Vector2 PreferredSize(RectTransform& rt) override;
    void AddDrawState(UiStateHash& hash, RectTransform& rt, const Rect& rect) override;

private:
    /// The settings of a layout in a rectangle of `rect`'s size.
    TextGenerationSettings Settings(const Rect& rect) const;
    /// PrepareLayout with the rectangle already known.
    void PrepareLayoutIn(const Rect& rect);
    bool Same(const TextGenerationSettings& s) const;

    TextGenerator generator_;
    TextGenerator measurer_;
    std::string laidOutText_;
    TextGenerationSettings laidOut_;
    bool valid_ = false;
    int layouts_ = 0;
    std::string measuredText_;
    TextGenerationSettings measured_;
    Vector2 preferred_;
    bool measuredValid_ = false;
};

}  // namespace engine
