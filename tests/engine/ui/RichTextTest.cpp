// Rich-text markup: colour and size tags apply up to their closing tag;
// anything unknown, malformed or unclosed, and everything in literal mode,
// stays as typed.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/ui/RichTextParser.h"
#include "engine/ui/Utf8.h"

namespace engine::test {
namespace {

// Checks the markup parser, the colour parser and the UTF-8 decoder against tables of input and
// expected result. ParseText runs the parser and flattens its styled characters into three
// parallel strings, so a whole result compares as plain text. The style strings hold one letter
// per code point while the visible text is UTF-8, so their lengths differ once a character takes
// several bytes.
struct Parsed {
    std::string visible;
    std::string colors;  // one letter per character: '-' own colour, else the first letter of the tag colour
    std::string sizes;   // '-' own size, else size / 10 as a digit
};

Parsed ParseText(const std::string& text, bool rich) {
    std::vector<StyledChar> out;
    RichTextParser::Parse(text, rich, out);
    Parsed p;
    for (const StyledChar& c : out) {
        Utf8::Append(p.visible, c.code);
        char col = '-';
        if (c.colored) {
            if (c.color == Color32{255, 0, 0, 255})
                col = 'r';
            else if (c.color == Color32{255, 255, 255, 255})
                col = 'w';
            else if (c.color == Color32{0x11, 0x22, 0x33, 0x80})
                col = 'h';
            else
                col = '?';
        }
        p.colors.push_back(col);
        // Whole tens only: 30 gives '3', and 25 would read as '2' as well.
        p.sizes.push_back(c.size > 0 ? static_cast<char>('0' + c.size / 10) : '-');
    }
    return p;
}

TEST(RichText, TagsStyleTheirSpanAndEverythingElseStaysLiteral) {
    struct Case {
        const char* input;
        bool rich;
        Parsed expected;
    };
    // A rejected opening tag leaves its closing tag as text too: the value with a space keeps all
    // 27 characters, 18 + 1 + 8. Bold tags vanish without touching colour or size.
    const Case cases[] = {
        {"12.34<color=white> / 30 s</color>", true, {"12.34 / 30 s", "-----wwwwwww", "------------"}},
        {"<color=#112233 80>x</color>",
         true,
         {"<color=#112233 80>x</color>", std::string(27, '-'), std::string(27, '-')}},
        {"<color=#11223380>ab</color>c", true, {"abc", "hh-", "---"}},
        {"<color=red><size=30>A</size>B</color>", true, {"AB", "rr", "3-"}},
        {"<size=20>big</size><b>bold</b>", true, {"bigbold", "-------", "222----"}},
        {"a<color=red>b", true, {"a<color=red>b", "-------------", "-------------"}},  // never closed
        {"a</color>b", true, {"a</color>b", "----------", "----------"}},              // closes nothing
        {"<colour=red>x</colour>", true, {"<colour=red>x</colour>", std::string(22, '-'), std::string(22, '-')}},
        {"<size=big>x</size>", true, {"<size=big>x</size>", std::string(18, '-'), std::string(18, '-')}},
        {"<color=red>Bob</color>", false, {"<color=red>Bob</color>", std::string(22, '-'), std::string(22, '-')}},
        {"玩家<color=red>一</color>", true, {"玩家一", "--r", "---"}},
        {"<<color=red>x</color>", true, {"<x", "-r", "--"}},
    };
    for (const Case& c : cases) {
        const Parsed got = ParseText(c.input, c.rich);
        EXPECT_EQ(got.visible, c.expected.visible) << c.input;
        EXPECT_EQ(got.colors, c.expected.colors) << c.input;
        EXPECT_EQ(got.sizes, c.expected.sizes) << c.input;
    }
}

TEST(RichText, ColourValues) {
    struct Case {
        const char* value;
        bool ok;
        Color32 color;
    };
    // Short forms double each digit, so the final 8 of #f008 becomes alpha 0x88; without alpha
    // digits the colour is opaque. Five digits, a non-hex digit, a capitalised name and an empty
    // value are refused.
    const Case cases[] = {
        {"#f00", true, {255, 0, 0, 255}},
        {"#f008", true, {255, 0, 0, 0x88}},
        {"#00FF0080", true, {0, 255, 0, 0x80}},
        {"yellow", true, {255, 255, 0, 255}},
        {"#12345", false, {}},
        {"#gg0000", false, {}},
        {"Red", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Color32 out;
        EXPECT_EQ(RichTextParser::ParseColor(c.value, out), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(out, c.color) << c.value;
        }
    }
}

TEST(Utf8Decoding, MalformedBytesBecomeOneReplacementEach) {
    // The pieces are joined at run time because a hex escape takes in every hex digit after it,
    // and 'b' is one.
    const std::string bad = std::string("a\xC3") + "b" + "\xE4\xBD" + "\xF0\x9F\x98\x80" + "\xC0\xAF";
    std::vector<char32_t> got;
    // Next moves i forward itself; the loop ends only because each call consumes at least one
    // byte.
    for (std::size_t i = 0; i < bad.size();) got.push_back(Utf8::Next(bad, i));
    // C3 lacks its continuation byte, E4 BD is cut short and C0 AF is an overlong form, giving 1,
    // 2 and 2 replacements; the four-byte sequence between them decodes whole.
    const std::vector<char32_t> expected = {U'a',
                                            Utf8::Replacement,
                                            U'b',
                                            Utf8::Replacement,
                                            Utf8::Replacement,
                                            U'\U0001F600',
                                            Utf8::Replacement,
                                            Utf8::Replacement};
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace engine::test
