#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/graphics/Texture2D.h"
#include "engine/scene/Asset.h"

namespace engine {

template <class T>
class Fields;

/// One rasterised glyph: where it sits in the atlas (pixels) and how it
/// places on the baseline at its pixel size.
struct Glyph {
    int x = 0;
    int y = 0;  ///< bottom row in the atlas (rows run bottom up)
    int width = 0;
    int height = 0;
    float bearingX = 0;  ///< pen to the bitmap's left edge
    float bearingY = 0;  ///< baseline to the bitmap's top edge
    float advance = 0;
};

/// Vertical metrics of a face at one pixel size.
struct FontLineMetrics {
    float ascender = 0;
    float descender = 0;  ///< negative: below the baseline
    float lineHeight = 0;
};

/// A TrueType/OpenType face read with FreeType. Glyphs are rasterised on
/// first use into one shared atlas texture and cached by code point and
/// size, so a steady screen never rasterises or allocates again.
class Font : public Asset {
public:
    static void Describe(Fields<Font>& f);

    Font();
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The font file: an absolute path, or one relative to the working folder.
    std::string path;
    int faceIndex = 0;

    /// The game's CJK font, shared; the built-in glyphs (logged once) when no usable font file exists.
    static std::shared_ptr<Font> Default();
    /// The face of `file`, else (logged) the built-in glyphs; "" means no font file was found.
    static std::shared_ptr<Font> OpenOrBuiltin(const std::string& file);
    /// The minimal glyph set built into the game (BuiltinGlyphs), shared.
    static std::shared_ptr<Font> Builtin();
    bool IsBuiltin() const { return builtin_; }
    /// The CJK font's file, else the first font found under /usr/share/fonts; "" when none.
    static std::string FindDefaultFontFile();

    /// Opens the face (once); false when the file cannot be read as a font.
    bool Load();
    bool IsLoaded() const;

    /// The glyph of a code point at a pixel size; a missing code point gives
    /// the face's "not defined" glyph. Null only when the face did not load.
    const Glyph* GetGlyph(char32_t code, int pixelSize);
    FontLineMetrics LineMetrics(int pixelSize);

    const Texture2D& Atlas() const { return *atlas_; }
    const std::shared_ptr<Texture2D>& AtlasShared() const { return atlas_; }
    /// Glyphs rasterised so far (for tests and benchmarks).
    std::size_t GlyphCount() const { return glyphs_.size(); }

private:
    struct Face;
    bool SelectSize(int pixelSize);
    Glyph BuiltinGlyph(char32_t code, int pixelSize);
    bool Place(int w, int h, int& x, int& y);

    std::unique_ptr<Face> face_;
    bool triedLoad_ = false;
    bool builtin_ = false;
    std::shared_ptr<Texture2D> atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<int, FontLineMetrics> metrics_;
    int shelfX_ = 1;
    int shelfY_ = 1;
    int shelfHeight_ = 0;
};

}  // namespace engine
