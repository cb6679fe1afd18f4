#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

/// An RGBA colour with 8-bit channels, as stored in textures and vertex colours.
class Color32 {
public:
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    /// Implicit; each channel is clamped to [0, 1], scaled to 255 and rounded (halves to even).
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    /// Implicit; each channel divided by 255.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    /// Channel-wise, t clamped to [0, 1]; the result is truncated toward zero.
    static Color32 Lerp(const Color32& from, const Color32& to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    static Color32 LerpUnclamped(const Color32& from, const Color32& to, float t) {
        return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
                LerpByte(from.a, to.a, t)};
    }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;

private:
    static std::uint8_t ToByte(float channel) {
        // Mathf::RoundToInt's rounding written inline: vertex colours convert a channel at a time every frame.
        // The scaled value lies in [0, 255], so truncation is the floor.
        const float v = channel < 0.0f ? 0.0f : channel > 1.0f ? 255.0f : channel * 255.0f;
        auto i = static_cast<int>(v);
        const float fraction = v - static_cast<float>(i);
        if (fraction > 0.5f || (fraction == 0.5f && (i & 1) != 0)) ++i;
        return static_cast<std::uint8_t>(i);
    }
    static std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t) {
        return static_cast<std::uint8_t>(static_cast<int>(from + (to - from) * t));
    }
};

}  // namespace engine
