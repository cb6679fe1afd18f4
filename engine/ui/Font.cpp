/*
 * Opens a font file through FreeType and turns code points into glyphs packed in one atlas
 * texture, or uses a built-in bitmap set when no file is usable. GetGlyph looks in the cache
 * first; a miss selects the pixel size, renders, asks Place for room and writes the coverage as
 * the alpha of white pixels. The face holds one size at a time, so SelectSize must come before its
 * metrics are read or a glyph is loaded. A failed load is remembered, and so are glyphs without
 * pixels.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/RegularFile.h"
#include "engine/scene/Fields.h"
#include "engine/ui/BuiltinGlyphs.h"

namespace engine {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 8192;
constexpr int kMaxPixelSize = 512;
// Large CJK collections hold some 30 MB.
constexpr std::size_t kMaxFontBytes = std::size_t{128} << 20;
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Started on first use and never shut down, so a font held in a static can still release its face
// at exit. Null when FreeType fails to start, which Load checks.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

// The size fills the high 32 bits and the code point the low ones, so no two pairs collide: 'A'
// (0x41) at size 16 gives 0x1000000041.
std::uint64_t Key(char32_t code, int size) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << 32) | code;
}

}  // namespace

struct Font::Face {
    // FreeType reads the face from this buffer for as long as the face lives.
    std::string bytes;
    FT_Face face = nullptr;
    // 0 matches no request, as callers clamp sizes to at least 1, so the first SelectSize sets the
    // face.
    int currentSize = 0;
    // This body runs before the members are destroyed, so the face closes while its bytes still
    // exist.
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

void Font::Describe(Fields<Font>& f) {
    f("path", &Font::path);
    f("faceIndex", &Font::faceIndex);
}

Font::Font() : atlas_(std::make_shared<Texture2D>(kAtlasWidth, kAtlasStartHeight)) {}
Font::~Font() = default;

std::string Font::FindDefaultFontFile() {
    std::error_code ec;
    if (std::filesystem::is_regular_file(kCjkFont, ec)) return kCjkFont;
    // Prefer a face that covers CJK, then any scalable face.
    std::string cjk, any;
    auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
    // A missing folder or an error while stepping ends the search without throwing; whatever was
    // found by then still counts.
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string file = it->path().string();
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".ttf" && ext != ".ttc" && ext != ".otf") continue;
        std::string lower = file;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (cjk.empty() && (lower.find("wqy") != std::string::npos || lower.find("cjk") != std::string::npos ||
                            lower.find("droidsansfallback") != std::string::npos))
            cjk = file;
        // Directory order is unspecified, so the smallest path is kept to make the choice
        // repeatable.
        if (any.empty() || file < any) any = file;
    }
    return cjk.empty() ? any : cjk;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = OpenOrBuiltin(FindDefaultFontFile());
    return font;
}

std::shared_ptr<Font> Font::OpenOrBuiltin(const std::string& file) {
    if (file.empty()) {
        Log::Error("No font file found under /usr/share/fonts; labels are drawn with the built-in glyphs");
        return Builtin();
    }
    auto f = std::make_shared<Font>();
    f->path = file;
    // Loading at once shows a bad file here, while the built-in set can still take its place.
    if (f->Load()) return f;
    Log::Error("The font " + file + " is unusable; labels are drawn with the built-in glyphs");
    return Builtin();
}

std::shared_ptr<Font> Font::Builtin() {
    static std::shared_ptr<Font> font = [] {
        auto f = std::make_shared<Font>();
        // With this flag IsLoaded is true without a face and SelectSize is false, which sends
        // LineMetrics to its estimates; GetGlyph takes the bitmap path.
        f->builtin_ = true;
        return f;
    }();
    return font;
}

bool Font::IsLoaded() const { return builtin_ || (face_ && face_->face); }

bool Font::Load() {
    if (IsLoaded()) return true;
    if (triedLoad_) return false;
    // Set before the attempt, so a failure is final for this object: later glyph requests neither
    // read the file again nor repeat the log line, even if path changes.
    triedLoad_ = true;
    if (!Library() || path.empty()) return false;
    auto face = std::make_unique<Face>();
    std::string error;
    if (RegularFile::Read(path, kMaxFontBytes, face->bytes, error) != RegularFile::Status::Ok) {
        Log::Error("Cannot read the font: " + error);
        return false;
    }
    if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                           static_cast<FT_Long>(face->bytes.size()), faceIndex, &face->face) != 0) {
        // Null tells the destructor that there is no face to close.
        face->face = nullptr;
        Log::Error("Cannot read the font " + path + ": not a font FreeType reads");
        return false;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    // Stored only once fully open, so IsLoaded never sees half a face. Moving the pointer leaves
    // the Face, and the buffer FreeType reads, at the same address.
    face_ = std::move(face);
    return true;
}

bool Font::SelectSize(int pixelSize) {
    if (builtin_ || !Load()) return false;
    if (face_->currentSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    // Recorded only after success; a refused size leaves the old value, which still describes the
    // face.
    face_->currentSize = pixelSize;
    return true;
}

FontLineMetrics Font::LineMetrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
    FontLineMetrics m;
    if (SelectSize(pixelSize)) {
        const FT_Size_Metrics& s = face_->face->size->metrics;
        // FreeType gives these in 1/64 pixel: 1216 becomes 19.
        m.ascender = static_cast<float>(s.ascender) / 64.0f;
        m.descender = static_cast<float>(s.descender) / 64.0f;
        m.lineHeight = static_cast<float>(s.height) / 64.0f;
    } else {
        // Estimates for the built-in set or a face that cannot be used: size 20 gives 16 above the
        // baseline, 4 below and a line of 20.
        m = {pixelSize * 0.8f, -pixelSize * 0.2f, static_cast<float>(pixelSize)};
    }
    metrics_.emplace(pixelSize, m);
    return m;
}

// Packs glyphs left to right on shelves, each as high as its tallest glyph, with one pixel between
// neighbours so that filtering does not mix them. Returns false when the glyph is too wide or the
// atlas may not grow further; x and y are then left alone.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 > kAtlasWidth) return false;
    // With shelfX_ at 1000 a glyph 30 wide would need 1031 of 1024 columns, so it opens a new
    // shelf; a shelf at 1 with height 20 is followed by one at 22.
    if (shelfX_ + w + 1 > kAtlasWidth) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 1 > atlas_->Height()) {
        // Grow upward: rows run bottom up, so the placed glyphs keep their pixel
        // coordinates; texture coordinates are taken from the size when drawn.
        const int newHeight = atlas_->Height() * 2;
        if (newHeight > kAtlasMaxHeight) return false;
        std::vector<Color32> pixels = atlas_->Pixels();
        pixels.resize(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(newHeight), Color32{});
        atlas_->Resize(kAtlasWidth, newHeight);
        atlas_->SetPixels(std::move(pixels));
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Glyph* Font::GetGlyph(char32_t code, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const std::uint64_t key = Key(code, pixelSize);
    // Pointers into the map stay valid as glyphs are added, because unordered_map does not move
    // its elements when it rehashes.
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (builtin_) return &glyphs_.emplace(key, BuiltinGlyph(code, pixelSize)).first->second;
    if (!SelectSize(pixelSize)) return nullptr;
    FT_Face f = face_->face;
    Glyph g;
    // A code point the face lacks already maps to glyph 0; the second call covers a glyph that
    // fails to load or render. If both fail, an empty glyph is cached.
    if (FT_Load_Char(f, code, FT_LOAD_RENDER) == 0 || FT_Load_Glyph(f, 0, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = f->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.bearingX = static_cast<float>(slot->bitmap_left);
        g.bearingY = static_cast<float>(slot->bitmap_top);
        const int w = static_cast<int>(bm.width);
        const int h = static_cast<int>(bm.rows);
        // Spaces have no bitmap, and only 8-bit grey has the one byte per pixel read below. A
        // glyph that stops here keeps its advance, so the text after it stays in position.
        if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && Place(w, h, g.x, g.y)) {
            g.width = w;
            g.height = h;
            std::vector<Color32>& px = atlas_->MutablePixels();
            for (int row = 0; row < h; ++row) {
                // FreeType rows run top down; the atlas bottom up.
                const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
                const std::size_t dst =
                    static_cast<std::size_t>(g.y + h - 1 - row) * kAtlasWidth + static_cast<std::size_t>(g.x);
                for (int col = 0; col < w; ++col) px[dst + static_cast<std::size_t>(col)] = {255, 255, 255, src[col]};
            }
            atlas_->Touch();
        }
    }
    return &glyphs_.emplace(key, g).first->second;
}

// At size 30 the ascender share is 24, and 24 / 7 gives a scale of 3: each bitmap pixel becomes a
// 3x3 block and the glyph is 21 high. The scale never drops below 1, so tiny sizes come out larger
// than asked.
Glyph Font::BuiltinGlyph(char32_t code, int pixelSize) {
    // Whole pixels per bitmap pixel, so that the glyphs stay sharp; 7 rows fill the ascender.
    const int scale = std::max(1, static_cast<int>(static_cast<float>(pixelSize) * 0.8f) / BuiltinGlyphs::Rows);
    Glyph g;
    g.advance = static_cast<float>((BuiltinGlyphs::Columns + 1) * scale);
    if (code == U' ' || code == U'\t') return g;
    const std::uint8_t* rows = BuiltinGlyphs::Bitmap(code);
    const int w = BuiltinGlyphs::Columns * scale;
    const int h = BuiltinGlyphs::Rows * scale;
    // The top edge lies a full glyph height above the baseline, so the bottom row rests on it.
    g.bearingY = static_cast<float>(h);
    if (!Place(w, h, g.x, g.y)) return g;
    g.width = w;
    g.height = h;
    std::vector<Color32>& px = atlas_->MutablePixels();
    for (int row = 0; row < h; ++row) {
        const std::uint8_t bits = rows[row / scale];
        // Rows of the set run top down; the atlas bottom up.
        const std::size_t dst =
            static_cast<std::size_t>(g.y + h - 1 - row) * kAtlasWidth + static_cast<std::size_t>(g.x);
        for (int col = 0; col < w; ++col) {
            // The highest of the Columns bits is the leftmost pixel; dividing by scale repeats
            // each bit across its block.
            const bool on = (bits >> (BuiltinGlyphs::Columns - 1 - col / scale)) & 1u;
            px[dst + static_cast<std::size_t>(col)] = {255, 255, 255, static_cast<std::uint8_t>(on ? 255 : 0)};
        }
    }
    atlas_->Touch();
    return g;
}

}  // namespace engine
