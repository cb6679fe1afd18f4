/*
 * Percent-encodes text byte by byte, with PassesUnchanged deciding which bytes Escape copies.
 * Since '%' is itself escaped, encoding twice changes the text again: "%20" becomes "%2520".
 */
#include "engine/net/FormEncoding.h"

namespace engine {

bool FormEncoding::PassesUnchanged(unsigned char byte) {
    // Leaves only printable ASCII for the switch; bytes of multi-byte UTF-8 characters stop here.
    if (byte <= 0x20 || byte > 0x7E) return false;
    switch (byte) {
        case '@':
        case '&':
        case ';':
        case ':':
        case '<':
        case '>':
        case '=':
        case '?':
        case '"':
        case '\'':
        case '/':
        case '\\':
        case '!':
        case '#':
        case '%':
        case '+':
        case '$':
        case ',':
        case '{':
        case '}':
        case '|':
        case '^':
        case '[':
        case ']':
        case '`':
            return false;
        default:
            return true;
    }
}

std::string FormEncoding::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char c : text) {
        // A signed char above 0x7F would be negative and index outside kHex. Bytes C3 A9 become
        // "%c3%a9".
        const auto byte = static_cast<unsigned char>(c);
        if (PassesUnchanged(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

}  // namespace engine
