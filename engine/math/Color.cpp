/*
 * Gives colours indexed channels, interpolation and conversion between RGB and HSV. Both
 * conversions divide the hue into six sectors starting at red, so a hue from RGBToHSV can go
 * straight into HSVToRGB. Lerp only limits t and leaves the arithmetic to LerpUnclamped.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

float Color::operator[](int index) const {
    switch (index) {
        case 0:
            return r;
        case 1:
            return g;
        case 2:
            return b;
        case 3:
            return a;
        default:
            throw std::out_of_range("Color index out of range");
    }
}

float& Color::operator[](int index) {
    switch (index) {
        case 0:
            return r;
        case 1:
            return g;
        case 2:
            return b;
        case 3:
            return a;
        default:
            throw std::out_of_range("Color index out of range");
    }
}

Color Color::Lerp(const Color& from, const Color& to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// For (1, 0.5, 0) the value and saturation are 1 and the hue is 0.5 / 6, about 0.083.
void Color::RGBToHSV(const Color& color, float& h, float& s, float& v) {
    const float max = Mathf::Max({color.r, color.g, color.b});
    const float min = Mathf::Min({color.r, color.g, color.b});
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue; returning 0 avoids dividing by a zero delta.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    // Sector offsets: red at 0, green at 2, blue at 4 (in sixths of a turn).
    if (max == color.r) {
        h = (color.g - color.b) / delta;
    } else if (max == color.g) {
        h = 2.0f + (color.b - color.r) / delta;
    } else {
        h = 4.0f + (color.r - color.g) / delta;
    }
    h /= 6.0f;
    // With red largest and blue above green the hue comes out negative: (1, 0, 0.5) gives about
    // -0.083, which becomes 0.917.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result{v, v, v, 1.0f};
    if (s > 0.0f) {
        // Subtracting the floor wraps the hue, so 1.25 and -0.75 both become 0.25, which is sector
        // 1.5.
        const float sector = (h - std::floor(h)) * 6.0f;
        // A tiny negative hue can round up to a full turn, giving sector 6; the remainder brings
        // it back to 0.
        const int i = static_cast<int>(std::floor(sector)) % 6;
        const float f = sector - std::floor(sector);
        // Within a sector one channel stays at v, one at the low p, and the third falls along q or
        // rises along t.
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (i) {
            case 0:
                result = {v, t, p, 1.0f};
                break;
            case 1:
                result = {q, v, p, 1.0f};
                break;
            case 2:
                result = {p, v, t, 1.0f};
                break;
            case 3:
                result = {p, q, v, 1.0f};
                break;
            case 4:
                result = {t, p, v, 1.0f};
                break;
            default:
                result = {v, p, q, 1.0f};
                break;
        }
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

}  // namespace engine
