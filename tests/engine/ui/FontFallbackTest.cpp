/*
 * Checks what fonts do when their file cannot be used: loading fails with one error in the log,
 * and text still gets glyphs to draw with. Missing, special and malformed files are made in a
 * temporary folder, and a LogCapture around each attempt counts the messages. The first test
 * covers a font asked directly, the second the two ways to a substitute, through OpenOrBuiltin and
 * through a label's resolved font. The last one reads atlas pixels to see that the built-in glyphs
 * are really drawn.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/io/TempDataFolder.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Counts the pixels with any alpha inside the glyph's rectangle of the atlas, found row by row as
// y * atlas width + x. A glyph of zero width gives 0.
int OpaquePixels(const Font& font, const Glyph& g) {
    int n = 0;
    const auto& px = font.Atlas().Pixels();
    for (int y = g.y; y < g.y + g.height; ++y) {
        for (int x = g.x; x < g.x + g.width; ++x) n += px[static_cast<std::size_t>(y) * font.Atlas().Width() + x].a > 0;
    }
    return n;
}

TEST(FontFallbackTest, AFontFileThatCannotBeReadIsLoggedOnceByName) {
    test::TempDataFolder folder;
    const std::filesystem::path fifo = folder / "hang.ttf";
    // Opening a FIFO to read normally waits for a writer, and none comes here. Load has to notice
    // the kind of file first, or the test hangs.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        std::string path;
        const char* reason;
    } rows[] = {
        {(folder / "missing.ttf").string(), "no such file"},
        {fifo.string(), "is a FIFO"},
        {folder.Path().string(), "is a folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // A new font and a new capture for each row, so neither a remembered failure nor a message
        // carries over to the next path.
        Font font;
        font.path = row.path;
        LogCapture log;
        EXPECT_FALSE(font.Load());
        EXPECT_FALSE(font.Load());
        // The third request on the same failed font. It gives no glyph and adds no message, so the
        // error count stays at one.
        EXPECT_EQ(font.GetGlyph(U'A', 16), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(row.path, LogLevel::Error));
        EXPECT_TRUE(log.Contains(row.reason, LogLevel::Error));
    }
}

TEST(FontFallbackTest, WithoutAReadableFontFileTheBuiltInGlyphsStandInWithOneLogLine) {
    test::TempDataFolder folder;
    std::ofstream(folder / "broken.ttf") << "not a font";
    for (const std::string& file : {std::string(), (folder / "broken.ttf").string()}) {
        SCOPED_TRACE(file);
        LogCapture log;
        const std::shared_ptr<Font> font = Font::OpenOrBuiltin(file);
        EXPECT_TRUE(font->IsBuiltin());
        EXPECT_TRUE(log.Contains("built-in glyphs", LogLevel::Error));
        // An empty path leaves no name to look for, so the name is checked for the broken file
        // alone.
        EXPECT_TRUE(file.empty() || log.Contains(file, LogLevel::Error));
        EXPECT_LE(log.Count(LogLevel::Error), 2);
    }

    // A label whose own font cannot be read still shows: it draws with the default.
    auto unreadable = std::make_shared<Font>();
    unreadable->path = (folder / "broken.ttf").string();
    World world;
    Text* label = GameObject::Create("Label")->AddComponent<Text>();
    label->font = AssetRef<Font>(unreadable);
    // Fetched before the capture starts, so anything logged while the default font is set up stays
    // out of the count.
    const Font* fallback = Font::Default().get();
    LogCapture log;
    EXPECT_EQ(label->ResolvedFont(), fallback);
    // Asked twice, as a label drawn over many frames would ask: the same fallback comes back
    // without a second message.
    EXPECT_EQ(label->ResolvedFont(), fallback);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the unreadable font is logged once";
}

TEST(FontFallbackTest, TheBuiltInGlyphsDrawPrintableTextAndABoxForTheRest) {
    const std::shared_ptr<Font> font = Font::Builtin();
    ASSERT_TRUE(font->Load());
    // Glyphs are copied by value, so later requests to the font cannot change the ones being
    // compared.
    const Glyph upper = *font->GetGlyph(U'A', 16);
    const Glyph lower = *font->GetGlyph(U'a', 16);
    const Glyph digit = *font->GetGlyph(U'7', 16);
    const Glyph space = *font->GetGlyph(U' ', 16);
    const Glyph other = *font->GetGlyph(U'\u73a9', 16);
    EXPECT_GT(OpaquePixels(*font, upper), 0);
    EXPECT_EQ(OpaquePixels(*font, lower), OpaquePixels(*font, upper)) << "lower case draws as upper case";
    EXPECT_GT(OpaquePixels(*font, digit), 0);
    // Different pixel counts show that the digit has a shape of its own and is not the same box as
    // the letter.
    EXPECT_NE(OpaquePixels(*font, digit), OpaquePixels(*font, upper));
    // A space takes up no pixels but still moves the pen on, or words would run together.
    EXPECT_EQ(space.width, 0);
    EXPECT_GT(space.advance, 0);
    EXPECT_GT(OpaquePixels(*font, other), 0) << "a code point outside the set shows as a box";
    // Bigger sizes scale the bitmap by whole pixels.
    const Glyph big = *font->GetGlyph(U'A', 48);
    EXPECT_GT(big.height, upper.height);
    EXPECT_EQ(big.height % 7, 0);
    const FontLineMetrics m = font->LineMetrics(16);
    EXPECT_LE(upper.bearingY, m.ascender);
}

}  // namespace
}  // namespace engine
