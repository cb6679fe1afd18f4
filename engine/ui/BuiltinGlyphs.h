#pragma once

#include <cstdint>

namespace engine {

/// The glyph set the UI falls back to when no font file can be read: 5 x 7
/// pixel bitmaps of printable ASCII (lower case drawn as upper case), so that
/// labels and messages stay readable on a machine without fonts.
class BuiltinGlyphs {
public:
    static constexpr char32_t First = U' ';
    static constexpr char32_t Last = U'_';
    static constexpr int Columns = 5;
    static constexpr int Rows = 7;

    /// The glyph's rows, top down (bit 4 is the leftmost column); a box for a code point outside the set.
    static const std::uint8_t* Bitmap(char32_t code);
    static bool Covers(char32_t code);
};

}  // namespace engine
