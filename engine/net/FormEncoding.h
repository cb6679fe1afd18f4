#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The escaping a form-encoded request body goes out in: UTF-8 bytes, a space
/// as "%20", control bytes, bytes above 0x7E and the URL-reserved punctuation
/// as '%' and two lower-case hex digits; letters, digits and - _ . ~ * ( )
/// pass unchanged. Servers read it as ordinary percent-encoding.
class FormEncoding {
public:
    static std::string Escape(std::string_view text);
    /// True when `byte` passes unescaped.
    static bool PassesUnchanged(unsigned char byte);
};

}  // namespace engine
