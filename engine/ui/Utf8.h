#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// UTF-8 decoding that never fails: malformed input becomes U+FFFD.
class Utf8 {
public:
    static constexpr char32_t Replacement = 0xFFFD;
    /// Decodes the code point at `i` and moves `i` past it; a malformed byte
    /// gives the replacement character and advances by one.
    static char32_t Next(std::string_view s, std::size_t& i);
    static void Append(std::string& out, char32_t code);
    static std::size_t Length(std::string_view s);
};

}  // namespace engine
