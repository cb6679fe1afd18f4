/*
 * Lays a string out into glyph quads and writes them to the UI mesh, redoing the layout only when
 * the string or a setting differs from the last one. Settings gathers the inputs, PrepareLayoutIn
 * compares them and fills generator_, and Populate turns the resulting quads into coloured,
 * textured ones. Preferred sizes have a measurer and a cache of their own, so measuring leaves the
 * drawn layout alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/UiStateHash.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Decides whether a cached layout or measurement still holds. A setting that affects the layout
// but is not compared here would leave old glyphs on screen when it changes.
bool SameSettings(const TextGenerationSettings& a, const TextGenerationSettings& b) {
    return a.font == b.font && a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing && a.richText == b.richText &&
           a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.bestFit == b.bestFit && a.minSize == b.minSize &&
           a.maxSize == b.maxSize && a.extents.Equals(b.extents) && a.italic == b.italic;
}

}  // namespace

void Text::Describe(Fields<Text>& f) {
    f.Base<Graphic>();
    f("text", &Text::text);
    f("font", &Text::font);
    f("fontSize", &Text::fontSize);
    f("fontStyle", &Text::fontStyle);
    f("lineSpacing", &Text::lineSpacing);
    f("supportRichText", &Text::supportRichText);
    f("alignment", &Text::alignment);
    f("horizontalOverflow", &Text::horizontalOverflow);
    f("verticalOverflow", &Text::verticalOverflow);
    f("resizeTextForBestFit", &Text::resizeTextForBestFit);
    f("resizeTextMinSize", &Text::resizeTextMinSize);
    f("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

Font* Text::ResolvedFont() const {
    // A font asset whose file cannot be read (logged once by the font) gives way to the default.
    if (Font* own = font.Get(); own && own->Load()) return own;
    // Created once, on first need, and shared by all texts that fall back to it.
    static std::shared_ptr<Font> fallback = Font::Default();
    return fallback.get();
}

void Text::WarmGlyphs(std::string_view characters) {
    // The layout's own room too (an empty layout takes it): the first text shown lays out without growing.
    if (laidOutText_.capacity() < 64) laidOutText_.reserve(64);
    generator_.Populate({}, TextGenerationSettings{});
    // The generator now holds an empty layout, which no longer matches the remembered string, so
    // the next PrepareLayoutIn must run in full.
    valid_ = false;
    Font* f = ResolvedFont();
    if (!f || !f->Load()) return;
    const int low =
        resizeTextForBestFit ? std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)) : std::max(1, fontSize);
    // Best fit may settle on different sizes, so the whole range is requested: 10 to 14 means five
    // glyphs per character. Without best fit the loop runs once.
    const int high = resizeTextForBestFit ? std::max(low, resizeTextMaxSize) : low;
    for (int size = low; size <= high; ++size) {
        // Utf8::Next moves i past the character it reads, which may take several bytes, so the
        // loop has no step of its own.
        for (std::size_t i = 0; i < characters.size();) f->GetGlyph(Utf8::Next(characters, i), size);
    }
}

TextGenerationSettings Text::Settings(const Rect& rect) const {
    TextGenerationSettings s;
    s.font = ResolvedFont();
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    // Only the size goes in, so a rectangle that moves without resizing keeps its layout; Populate
    // adds the position.
    s.extents = rect.size();
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    return s;
}

bool Text::Same(const TextGenerationSettings& s) const {
    return valid_ && laidOutText_ == text && SameSettings(s, laidOut_);
}

void Text::PrepareLayout(RectTransform& rt) { PrepareLayoutIn(rt.rect()); }

void Text::PrepareLayoutIn(const Rect& rect) {
    const TextGenerationSettings s = Settings(rect);
    if (Same(s)) return;
    if (laidOutText_.capacity() < 64) laidOutText_.reserve(64);  // a counter growing a digit stays put
    laidOutText_.assign(text);
    laidOut_ = s;
    valid_ = true;
    // Stands for the string and settings in AddDrawState, so it must go up with each new layout.
    ++layouts_;
    generator_.Populate(text, s);
}

int Text::FontSizeUsedForBestFit() {
    // Brings the layout up to date first, since the size is known only after the generator has
    // run.
    if (RectTransform* rt = rectTransform()) PrepareLayout(*rt);
    return generator_.FontSizeUsed();
}

int Text::LineCount() {
    if (RectTransform* rt = rectTransform()) PrepareLayout(*rt);
    return generator_.LineCount();
}

Vector2 Text::PreferredSize(RectTransform& rt) {
    const TextGenerationSettings s = Settings(rt.rect());
    // The rectangle's size is among the settings compared, so resizing it measures again even with
    // the same string.
    if (!(measuredValid_ && measuredText_ == text && SameSettings(s, measured_))) {
        measuredText_.assign(text);
        measured_ = s;
        measuredValid_ = true;
        preferred_ = {measurer_.PreferredWidth(text, s), measurer_.PreferredHeight(text, s)};
    }
    return preferred_;
}

float Text::PreferredWidth() {
    RectTransform* rt = rectTransform();
    return rt ? PreferredSize(*rt).x : 0;
}

float Text::PreferredHeight() {
    RectTransform* rt = rectTransform();
    return rt ? PreferredSize(*rt).y : 0;
}

void Text::AddDrawState(UiStateHash& h, RectTransform&, const Rect& rect) {
    // The glyphs change only with a new layout, and a layout is redone only when the string or a setting changed.
    PrepareLayoutIn(rect);
    // Hashed by itself because the colour is not a layout setting and leaves the layout count
    // unchanged.
    h.Add(color);
    h.Add(layouts_);
    h.Add(static_cast<const void*>(ResolvedFont()));
}

void Text::Populate(UiMeshWriter& w, RectTransform& rt) {
    PrepareLayout(rt);
    Font* f = ResolvedFont();
    if (!f || generator_.Quads().empty()) return;
    const Texture2D& atlas = f->Atlas();
    w.SetTexture(&atlas);
    const float iw = 1.0f / static_cast<float>(atlas.Width()), ih = 1.0f / static_cast<float>(atlas.Height());
    // Quad positions count from the rectangle's low corner, so it is added to each one.
    const Vector2 origin = rt.rect().min();
    const Color32 base = color;
    for (const TextQuad& q : generator_.Quads()) {
        Color32 c = base;
        // A markup colour replaces the base colour, but the alphas multiply, so fading the text
        // fades tagged characters too: 128 on 128 gives 128 * 128 / 255, or 64.
        if (q.colored) c = {q.color.r, q.color.g, q.color.b, static_cast<std::uint8_t>(q.color.a * base.a / 255)};
        // Atlas pixels become fractions of the atlas: x 128 in a 512-wide one is 0.25.
        const Vector2 uv0{static_cast<float>(q.atlasX) * iw, static_cast<float>(q.atlasY) * ih};
        const Vector2 uv1{static_cast<float>(q.atlasX + q.atlasW) * iw, static_cast<float>(q.atlasY + q.atlasH) * ih};
        w.Quad(origin + q.min, origin + q.max, uv0, uv1, c, q.italicShift);
    }
}

}  // namespace engine
