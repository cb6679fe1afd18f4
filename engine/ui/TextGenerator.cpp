/*
 * Turns a string into glyph quads placed in a rectangle. Populate parses the text into chars_,
 * Measure fills advances_ and lines_ for one font size, and Emit walks those lines to write
 * quads_. Emit relies on the last Measure having run at the same size. The preferred-size queries
 * stop after Measure, so they overwrite chars_, advances_ and lines_ but leave the quads and the
 * reported size, line count and block alone.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

/// Characters between which a line may break without a space.
bool IsCjk(char32_t c) {
    // Ideographs above 0xFFFF match no range, so a line breaks beside them only where a space or
    // another neighbour allows it.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

// A size of 0 or less means the character has no size of its own and follows the layout's, best
// fit included.
int CharSize(const StyledChar& c, int size) { return c.size > 0 ? c.size : size; }

}  // namespace

// A tab is as wide as four spaces; a newline or a glyph the font lacks takes no width.
float TextGenerator::Advance(const StyledChar& c, int size, Font& font) const {
    if (c.code == '\n') return 0;
    const int px = CharSize(c, size);
    const char32_t code = c.code == '\t' ? U' ' : c.code;
    const Glyph* g = font.GetGlyph(code, px);
    return g ? g->advance * (c.code == '\t' ? 4.0f : 1.0f) : 0.0f;
}

// Greedy line breaking. With a width of 50 and advances of 10, "aaa bbb" reaches 50 at the first b
// and would reach 60 at the second, so the line is cut after the space: "aaa" (30 wide), then
// "bbb".
Vector2 TextGenerator::Measure(const TextGenerationSettings& s, int size, bool wrap) {
    Font& font = *s.font;
    lines_.clear();
    advances_.resize(chars_.size());
    for (std::size_t i = 0; i < chars_.size(); ++i) advances_[i] = Advance(chars_[i], size, font);

    const float maxWidth = s.extents.x;
    const FontLineMetrics base = font.LineMetrics(size);
    std::size_t begin = 0;
    float blockWidth = 0, blockHeight = 0;
    auto finish = [&](std::size_t b, std::size_t e) {
        // Trailing spaces count for neither width nor drawing, so centred and right-aligned lines
        // sit by their visible text. They still count towards the line's height below.
        std::size_t drawnEnd = e;
        while (drawnEnd > b && IsSpace(chars_[drawnEnd - 1].code)) --drawnEnd;
        Line line{b, drawnEnd, 0, 0, 0};
        bool any = false;
        for (std::size_t k = b; k < e; ++k) {
            if (k < drawnEnd) line.width += advances_[k];
            const FontLineMetrics m = chars_[k].size > 0 ? font.LineMetrics(chars_[k].size) : base;
            line.ascender = std::max(line.ascender, m.ascender);
            line.height = std::max(line.height, m.lineHeight);
            any = true;
        }
        // An empty line, from an empty string or two newlines in a row, still takes the height of
        // the base size.
        if (!any) {
            line.ascender = base.ascender;
            line.height = base.lineHeight;
        }
        lines_.push_back(line);
        blockWidth = std::max(blockWidth, line.width);
        blockHeight += line.height * s.lineSpacing;
    };

    float width = 0;
    std::size_t lastBreak = 0;  // index after which a break may go; 0 = none
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        const char32_t c = chars_[i].code;
        // The newline belongs to neither line. A string ending in one gets a last empty line from
        // the finish after the loop.
        if (c == '\n') {
            finish(begin, i);
            begin = i + 1;
            width = 0;
            lastBreak = 0;
            continue;
        }
        // Spaces may hang past the edge without wrapping. Requiring i > begin leaves at least one
        // character on each wrapped line, so a glyph wider than the rectangle cannot produce
        // endless empty lines.
        if (wrap && !IsSpace(c) && i > begin && width + advances_[i] > maxWidth + 0.01f) {
            // With no break point on this line, the word itself is split before character i.
            std::size_t cut = lastBreak > begin ? lastBreak : i;
            finish(begin, cut);
            begin = cut;
            while (begin < chars_.size() && IsSpace(chars_[begin].code)) ++begin;
            // The characters between the cut and i move to the new line, so their width is summed
            // again; character i is added below.
            width = 0;
            for (std::size_t k = begin; k < i; ++k) width += advances_[k];
            lastBreak = 0;
        }
        width += advances_[i];
        if (IsSpace(c)) lastBreak = i + 1;
        if (IsCjk(c)) lastBreak = i + 1;
        // A break is also allowed before a CJK character, so Latin text directly followed by one
        // can part there.
        if (i + 1 < chars_.size() && IsCjk(chars_[i + 1].code) && !IsSpace(c)) lastBreak = i + 1;
    }
    finish(begin, chars_.size());
    return {blockWidth, blockHeight};
}

void TextGenerator::Emit(const TextGenerationSettings& s, int size) {
    Font& font = *s.font;
    quads_.clear();
    const float ax = AnchorX(s.alignment);
    const float ay = AnchorY(s.alignment);
    const bool truncate = s.verticalOverflow == VerticalWrapMode::Truncate;
    float visibleHeight = 0;
    std::size_t shown = 0;
    for (const Line& l : lines_) {
        // The first line that does not fit ends the text, even if a later, smaller one would fit.
        // When the first line is already too tall, nothing is drawn.
        if (truncate && visibleHeight + l.height * s.lineSpacing > s.extents.y + 0.01f) break;
        visibleHeight += l.height * s.lineSpacing;
        ++shown;
    }
    lineCount_ = static_cast<int>(shown);
    // y grows upwards. In a height of 100, a visible block of 40 starts at 100, 70 or 40 for
    // upper, middle and lower. A block of 140 in the middle starts at 120 and spills 20 past both
    // edges.
    float top = s.extents.y - (s.extents.y - visibleHeight) * ay;
    for (std::size_t li = 0; li < shown; ++li) {
        const Line& l = lines_[li];
        // The tallest ascender sets the baseline, so characters of mixed sizes stand on one line.
        const float baseline = top - l.ascender;
        float pen = (s.extents.x - l.width) * ax;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            const StyledChar& c = chars_[k];
            const Glyph* g = font.GetGlyph(c.code == '\t' ? U' ' : c.code, CharSize(c, size));
            // Glyphs without pixels, such as spaces, give no quad, but the pen still moves past
            // them.
            if (g && g->width > 0) {
                TextQuad q;
                q.min = {pen + g->bearingX, baseline + g->bearingY - static_cast<float>(g->height)};
                q.max = {q.min.x + static_cast<float>(g->width), baseline + g->bearingY};
                q.atlasX = g->x;
                q.atlasY = g->y;
                q.atlasW = g->width;
                q.atlasH = g->height;
                q.color = c.color;
                q.colored = c.colored;
                // The slant is a fifth of the glyph's height: a 20-pixel glyph leans 4 pixels at
                // the top.
                q.italicShift = (c.italic || s.italic) ? static_cast<float>(g->height) * 0.2f : 0.0f;
                quads_.push_back(q);
            }
            pen += advances_[k];
        }
        top -= l.height * s.lineSpacing;
    }
}

namespace {
/// Room for a counter's or a clock's text, so that its first longer value lays out without growing.
constexpr std::size_t kFirstCapacity = 64;
/// What counters and clocks are made of: rasterised with the first layout, not when a digit first shows.
constexpr char32_t kNumberGlyphs[] = U"0123456789.,:-+/%x ";
}  // namespace

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& s) {
    if (quads_.capacity() < kFirstCapacity) {
        chars_.reserve(kFirstCapacity);
        advances_.reserve(kFirstCapacity);
        lines_.reserve(8);
        quads_.reserve(kFirstCapacity);
    }
    // Results are reset before the font check, so a failed call leaves no quads from the previous
    // text.
    quads_.clear();
    lineCount_ = 0;
    block_ = {};
    sizeUsed_ = s.fontSize;
    if (!s.font || !s.font->Load()) return false;
    RichTextParser::Parse(text, s.richText, chars_);
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    int size = std::max(1, s.fontSize);
    if (s.bestFit) {
        // The largest size whose block fits the rectangle; the minimum when none does.
        int lo = std::max(1, std::min(s.minSize, s.maxSize));
        // Swapped or non-positive limits still give a valid range: 50 and 40 search only 40, and a
        // maximum of 0 searches only 1.
        int hi = std::max(lo, s.maxSize);
        int best = lo;
        // Binary search, which counts on larger sizes not fitting once a smaller one fails. From
        // 10 to 40 it tries 25 first, then 33 if that fits or 17 if not.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const Vector2 b = Measure(s, mid, wrap);
            if (b.x <= s.extents.x + 0.01f && b.y <= s.extents.y + 0.01f) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    sizeUsed_ = size;
    // Measured again because the last size tried may not be the one chosen, and lines_ and
    // advances_ still hold that try.
    block_ = Measure(s, size, wrap);
    Emit(s, size);
    for (const char32_t c : kNumberGlyphs) {
        // The test skips the literal's terminating zero.
        if (c) s.font->GetGlyph(c, size);
    }
    return true;
}

float TextGenerator::PreferredWidth(std::string_view text, const TextGenerationSettings& s) {
    if (!s.font || !s.font->Load()) return 0;
    RichTextParser::Parse(text, s.richText, chars_);
    // Without wrapping, only newlines end a line, so this is the widest paragraph at fontSize;
    // best fit is not applied.
    return Measure(s, std::max(1, s.fontSize), false).x;
}

float TextGenerator::PreferredHeight(std::string_view text, const TextGenerationSettings& s) {
    if (!s.font || !s.font->Load()) return 0;
    RichTextParser::Parse(text, s.richText, chars_);
    return Measure(s, std::max(1, s.fontSize), s.horizontalOverflow == HorizontalWrapMode::Wrap).y;
}

}  // namespace engine
