#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RichTextParser.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;

struct TextGenerationSettings {
    Font* font = nullptr;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Vector2 extents;  ///< the rectangle's size
    bool italic = false;
};

/// One glyph placed in the rectangle: positions relative to its lower-left
/// corner, atlas pixels for the texture coordinates.
struct TextQuad {
    Vector2 min;
    Vector2 max;
    int atlasX = 0, atlasY = 0, atlasW = 0, atlasH = 0;
    Color32 color;
    bool colored = false;
    float italicShift = 0;  ///< extra x at the top edge
};

/// Lays a string out in a rectangle: rich-text styles, word wrap (any
/// boundary between CJK characters may break), alignment, truncation and
/// best fit. Buffers are kept, so laying out again allocates nothing once
/// they have grown.
class TextGenerator {
public:
    /// Lays out `text`; false when there is no usable font.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    const std::vector<TextQuad>& Quads() const { return quads_; }
    int FontSizeUsed() const { return sizeUsed_; }
    int LineCount() const { return lineCount_; }
    /// Size of the laid-out block at the size used (all lines, before truncation).
    Vector2 BlockSize() const { return block_; }

    /// Width on one line per paragraph and height when wrapped at the settings' width.
    float PreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float PreferredHeight(std::string_view text, const TextGenerationSettings& settings);

private:
    struct Line {
        std::size_t begin, end;  ///< chars [begin, end) drawn; trailing spaces excluded
        float width;
        float ascender;
        float height;
    };
    /// Breaks chars_ into lines at `size`; returns the block size.
    Vector2 Measure(const TextGenerationSettings& s, int size, bool wrap);
    void Emit(const TextGenerationSettings& s, int size);
    float Advance(const StyledChar& c, int size, Font& font) const;

    std::vector<StyledChar> chars_;
    std::vector<float> advances_;
    std::vector<Line> lines_;
    std::vector<TextQuad> quads_;
    int sizeUsed_ = 0;
    int lineCount_ = 0;
    Vector2 block_;
};

}  // namespace engine
