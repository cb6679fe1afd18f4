#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

/// One visible character with the style the markup gave it.
struct StyledChar {
    char32_t code = 0;
    Color32 color;         ///< valid when colored
    bool colored = false;  ///< false: the text's own colour
    int size = 0;          ///< 0: the text's own size
    bool bold = false;
    bool italic = false;
};

/// Splits a string into styled characters. With rich text on, the tags
/// <color=..>, <size=..>, <b> and <i> apply up to their closing tag; a tag
/// that is unknown, malformed or never closed stays as literal text. With
/// rich text off everything is literal, so names typed by players show as
/// they are.
class RichTextParser {
public:
    static void Parse(std::string_view text, bool richText, std::vector<StyledChar>& out);
    /// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...).
    static bool ParseColor(std::string_view value, Color32& out);
};

}  // namespace engine
