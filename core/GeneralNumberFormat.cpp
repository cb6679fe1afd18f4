/*
 * Rewrites a number given in scientific notation, such as 1.25e+02, as a plain decimal or with a
 * capital E. It gathers the significant digits, reads the exponent, then places the point.
 */
#include "core/GeneralNumberFormat.h"

#include <charconv>
#include <cstdlib>

// The text must hold a lower-case e followed by an exponent. Trailing zeros are dropped, but one
// digit is kept so that zero stays 0.
std::string GeneralNumberFormat::Layout(std::string_view text, int fixedBelowExponent) {
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') digits.push_back(c);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    // from_chars does not accept a leading plus sign, so it is stepped over.
    const char* first = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(first, exponentText.data() + exponentText.size(), exponent);

    std::string out = negative ? "-" : "";
    if (exponent > -5 && exponent < fixedBelowExponent) {
        if (exponent < 0) {
            // Digits 125 with exponent -3 get two zeros after the point: 0.00125.
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            // Digits 125 with exponent 1 give 12.5; with exponent 4 they are padded to 12500.
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits + std::string(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole) + "." + digits.substr(whole);
            }
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    // The exponent has at least two digits: 7 becomes E+07.
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
    return out;
}
