/*
 * Checks that form escaping works byte by byte, writing a percent sign and two lower-case hex
 * digits for whatever is not left as it is.
 */
#include <gtest/gtest.h>
#include <string>

#include "engine/net/FormEncoding.h"

namespace {

struct EscapeCase {
    std::string text;
    std::string escaped;
};

class FormEncodingEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(FormEncodingEscape, WritesReservedAndNonAsciiBytesAsLowerCaseHex) {
    EXPECT_EQ(engine::FormEncoding::Escape(GetParam().text), GetParam().escaped);
}

// A space becomes %20 and not a plus sign, and the two Chinese characters become six UTF-8 bytes.
// The string with a NUL is built with an explicit length, since a plain literal would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Bytes, FormEncodingEscape,
    ::testing::Values(EscapeCase{"a b", "a%20b"}, EscapeCase{"/", "%2f"}, EscapeCase{"{", "%7b"},
                      EscapeCase{"+", "%2b"}, EscapeCase{"%", "%25"}, EscapeCase{"(", "("}, EscapeCase{"~", "~"},
                      EscapeCase{"*", "*"}, EscapeCase{"玩家", "%e7%8e%a9%e5%ae%b6"}, EscapeCase{"\x7f", "%7f"},
                      EscapeCase{std::string("\0\n\x1f", 3), "%00%0a%1f"}, EscapeCase{"Az09-_.)", "Az09-_.)"},
                      EscapeCase{"@&;:<>=?\"'\\!#$,}|^[]`",
                                 "%40%26%3b%3a%3c%3e%3d%3f%22%27%5c%21%23%24%2c%7d%7c%5e%5b%5d%60"},
                      EscapeCase{"", ""}));

TEST(FormEncodingTest, EscapesAJsonBodyWhole) {
    EXPECT_EQ(engine::FormEncoding::Escape(R"({"platformID":"a b/c"})"), "%7b%22platformID%22%3a%22a%20b%2fc%22%7d");
}

}  // namespace
