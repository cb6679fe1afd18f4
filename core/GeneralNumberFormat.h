#pragma once

#include <string>
#include <string_view>

/// The layout of the .NET general number format, locale-independent: fixed
/// notation from 0.0001 up to 10^fixedBelowExponent, E notation with a signed
/// two-digit exponent outside ("1E-05", "1.5E+10"). The save store and the
/// profile snapshot both write numbers this way.
class GeneralNumberFormat {
public:
    /// Lays out the digits of `scientific`, the output of std::to_chars in
    /// scientific form for a finite non-zero value ("-1.2345e+07").
    static std::string Layout(std::string_view scientific, int fixedBelowExponent);
};
