/*
 * Holds JsonFastReader to nlohmann's parser, which serves as the reference. What the quick reader
 * accepts must give the same values with the same kinds of numbers; what it declines comes back as
 * an empty optional, and JsonFile then still gives nlohmann's result or message. Same does the
 * comparison and reports the path to the first difference. The last test runs both readers over
 * the game's own JSON files and also demands that few of them miss the quick path.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "engine/data/JsonFastReader.h"
#include "engine/data/JsonFile.h"

namespace engine::test {
namespace {

using nlohmann::json;

/// Equal values of equal kinds all the way down: nlohmann's == calls 1, 1u and 1.0 equal.
::testing::AssertionResult Same(const json& a, const json& b, const std::string& at = "$") {
    // The library has separate types for signed, unsigned and floating numbers, so this comes
    // before any comparison of values: 1 and 1.0 stop here.
    if (a.type() != b.type())
        return ::testing::AssertionFailure()
               << at << ": " << a.type_name() << " " << a.dump() << " against " << b.type_name() << " " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member counts differ";
        // Both objects keep their keys sorted, so walking them side by side pairs equal keys. The
        // size check above keeps the second iterator from running past its end.
        for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k) {
            if (i.key() != k.key())
                return ::testing::AssertionFailure() << at << ": key " << i.key() << " / " << k.key();
            // The path grows on the way down, so a difference in the first element of "k" is
            // reported at $.k[0].
            if (auto r = Same(*i, *k, at + "." + i.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = Same(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

TEST(JsonFastReaderTest, ReadsWhatNlohmannReadsWithTheSameKindsOfNumbers) {
    // The second case straddles the 64-bit limits: 18446744073709551615 is the largest unsigned
    // value and -9223372036854775808 the smallest signed one, while their neighbours beyond become
    // floating numbers. In the fourth, "k" appears twice and the later value, [2], wins. The last
    // holds UTF-8 of two, three and four bytes, including U+D7FF, just below the surrogates, and
    // U+10FFFF, the highest code point.
    const char* cases[] = {
        R"({"a": 1, "b": -2, "c": 0, "d": -0, "e": 1.5, "f": -2.5e-3, "g": 1E+5, "h": 0.1, "i": 2e0})",
        R"([18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])",
        R"({"s": "plain", "esc": "q\" b\\ s\/ \b\f\n\r\t", "empty": "", "t": true, "f": false, "n": null})",
        R"({"k": 1, "k": [2], "z": {}, "y": [], "x": [{"deep": [[[]]]}]})",
        " \r\n\t[ 1 ,\n 2 ] \n",
        "\"top\"",
        "3.25",
        "{\"caf\xc3\xa9\": \"\xe9\x81\x97\xe8\xbf\xb9 \xf0\x9f\x9a\x97 \xed\x9f\xbf \xf4\x8f\xbf\xbf\"}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const std::optional<json> quick = JsonFastReader::Read(text);
        ASSERT_TRUE(quick.has_value());
        EXPECT_TRUE(Same(*quick, json::parse(text)));
    }
}

TEST(JsonFastReaderTest, LeavesAnythingElseToNlohmann) {
    // Broken structure, malformed numbers and words, text after the value, a raw tab inside a
    // string, and bad UTF-8. 1e400 is well formed but too large for a double.
    const char* cases[] = {
        "",
        "  ",
        "{",
        "[1,]",
        R"({"a": 1,})",
        "{'a': 1}",
        "01",
        "1.",
        ".5",
        "+1",
        "-",
        "1e",
        "1e400",
        "tru",
        "nul",
        "[1] 2",
        "NaN",
        "[1] // note",
        "\"tab\there\"",
        R"("\x")",
        R"({"a" 1})",
        R"({1: 2})",
        "[1 2]",
        // Not UTF-8: a lone continuation, an overlong form, a surrogate, past U+10FFFF, a cut sequence.
        "\"\x80\"",
        "\"\xc0\xaf\"",
        "\"\xe0\x80\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe9\x81\"",
    };
    // The common base class is expected because the kinds differ: most are parse errors, but 1e400
    // is an out-of-range error.
    for (const char* text : cases) {
        // nlohmann refuses these too, so nothing it reads is read differently.
        EXPECT_THROW(json::parse(text).dump(), json::exception) << text;
    }
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(JsonFastReader::Read(text).has_value());
    }
    // nlohmann reads these, in its own way: the quick reader leaves them.
    for (const char* text : {R"("\u00e9")", "\xef\xbb\xbf{}"}) EXPECT_FALSE(JsonFastReader::Read(text).has_value());
}

TEST(JsonFastReaderTest, ReadsAsDeepAsJsonFileAllowsAndNoDeeper) {
    // A depth of 2 gives [[]], so the depth is the number of arrays open at once.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(JsonFastReader::Read(nested(JsonFile::MaxDepth)).has_value());
    EXPECT_FALSE(JsonFastReader::Read(nested(JsonFile::MaxDepth + 1)).has_value());
    std::string error;
    // The quick reader only declines, without a reason. The message about depth has to come from
    // JsonFile, which must not let the slower parser accept the text instead.
    EXPECT_FALSE(JsonFile::Parse(nested(JsonFile::MaxDepth + 1), error).has_value());
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
}

TEST(JsonFastReaderTest, JsonFileReadsTheSameValuesAndWordsFaultsAsBefore) {
    std::string error;
    // A document the quick reader leaves (a \u escape) still parses.
    const std::optional<json> accented = JsonFile::Parse(R"({"name": "caf\u00e9"})", error);
    ASSERT_TRUE(accented.has_value()) << error;
    EXPECT_EQ((*accented)["name"], "caf\xc3\xa9");
    // A broken one keeps nlohmann's message, with its line and column.
    EXPECT_FALSE(JsonFile::Parse("{\n  \"a\": }", error).has_value());
    // A result of 0 from rfind with start 0 means the message begins with this text. The brace
    // stands in the second line after two spaces, "a", a colon and a space, hence column 8.
    EXPECT_EQ(error.rfind("parse error at line 2, column 8: ", 0), 0u) << error;
}

TEST(JsonFastReaderTest, EveryResourceFileReadsAsNlohmannReadsIt) {
    int read = 0, left = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SIDESTUNT_RESOURCE_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::optional<json> quick = JsonFastReader::Read(text.str());
        // A file the quick reader declines is counted, not failed, since JsonFile can still read
        // it another way.
        if (!quick) {
            ++left;
            continue;
        }
        ++read;
        EXPECT_TRUE(Same(*quick, json::parse(text.str()))) << entry.path();
    }
    // Nearly every file takes the quick path.
    EXPECT_GT(read, 200);
    // Fewer than one file left for every ten read: with 300 read, at most 29 may be left.
    EXPECT_LT(left * 10, read) << left << " files left to nlohmann";
}

}  // namespace
}  // namespace engine::test
