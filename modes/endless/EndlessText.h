#pragma once

#include <cmath>
#include <cstdio>
#include <string>

/// The endless screens' number texts.
class EndlessText {
public:
    /// A whole number with thousands separators ("12,345"); halves to even.
    static std::string N0(double value) {
        const long long v = static_cast<long long>(std::nearbyint(value));
        std::string digits = std::to_string(v < 0 ? -v : v);
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<std::size_t>(i), ",");
        return v < 0 ? "-" + digits : digits;
    }
    /// A float as its shortest text: 2 is "2", 2.5 is "2.5".
    static std::string Plain(float value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
        return buffer;
    }
};
