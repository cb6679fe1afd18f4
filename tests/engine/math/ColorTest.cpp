/*
 * Checks Color, with float channels, and Color32, with byte channels, along with the conversions
 * between them. Float results go through NearColor, which allows a small error per channel, while
 * byte results are compared exactly. Float channels may leave the range 0 to 1, so the tests also
 * fix where clamping happens: in Lerp, in the conversion to bytes and, on request, in HSVToRGB.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {
namespace {

::testing::AssertionResult NearColor(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure() << "channel " << i << ": " << actual[i] << " vs " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ColorTest, OperatorsWorkPerChannel) {
    const Color a(0.2f, 0.4f, 0.6f, 0.8f);
    EXPECT_TRUE(NearColor(a + a, {0.4f, 0.8f, 1.2f, 1.6f}));
    EXPECT_TRUE(NearColor(a * Color(0.5f, 1.0f, 0.0f, 1.0f), {0.1f, 0.4f, 0.0f, 0.8f}));
    EXPECT_TRUE(NearColor(a * 0.5f, {0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_TRUE(NearColor(a - a, Color::clear()));
    // Color equality is approximate: a difference of 4e-6 in alpha still counts as equal, while
    // 0.01 doesn't.
    EXPECT_TRUE(a == Color(0.2f, 0.4f, 0.6f, 0.800004f));
    EXPECT_FALSE(a == Color(0.2f, 0.4f, 0.6f, 0.81f));
    EXPECT_EQ(Color(1.0f, 0.0f, 0.0f).a, 1.0f);
}

TEST(ColorTest, LerpClampsUnlessUnclamped) {
    EXPECT_TRUE(NearColor(Color::Lerp(Color::black(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 1.0f}));
    EXPECT_TRUE(NearColor(Color::Lerp(Color::clear(), Color::white(), 3.0f), Color::white()));
    EXPECT_TRUE(NearColor(Color::LerpUnclamped(Color::clear(), Color::red(), 2.0f), {2.0f, 0.0f, 0.0f, 2.0f}));
}

TEST(ColorTest, HsvRoundTrips) {
    struct Case {
        Color rgb;
        float h;
        float s;
        float v;
    };
    // Hue is a fraction of a full turn. For (0.5, 0.25, 0.25) the value is 0.5 and the saturation
    // (0.5 - 0.25) / 0.5 = 0.5. Greys have no hue and black no saturation either; both are
    // reported as 0.
    const Case cases[] = {
        {Color::red(), 0.0f, 1.0f, 1.0f},
        {Color::green(), 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue(), 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
        {{1.0f, 0.5f, 0.0f}, 1.0f / 12.0f, 1.0f, 1.0f},
        {{0.5f, 0.25f, 0.25f}, 0.0f, 0.5f, 0.5f},
        {Color::gray(), 0.0f, 0.0f, 0.5f},
        {Color::black(), 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // Starting from -1, which is no expected result, exposes an output that is never written.
        float h = -1.0f, s = -1.0f, v = -1.0f;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_TRUE(NearColor(Color::HSVToRGB(c.h, c.s, c.v), c.rgb));
    }
}

TEST(ColorTest, HsvHueWrapsAndHdrIsOptional) {
    // Hue 4/3 wraps to 1/3 instead of being clamped to 1.
    EXPECT_TRUE(NearColor(Color::HSVToRGB(1.0f + 1.0f / 3.0f, 1.0f, 1.0f), Color::green()));
    EXPECT_TRUE(NearColor(Color::HSVToRGB(0.0f, 0.0f, 2.0f), {2.0f, 2.0f, 2.0f, 1.0f}));
    EXPECT_TRUE(NearColor(Color::HSVToRGB(0.0f, 0.0f, 2.0f, false), Color::white()));
}

TEST(ColorTest, Color32RoundsEveryChannelValueAsRoundToIntDoes) {
    // Each byte back from its own value, and the halves between two bytes to the even one.
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(Color32(Color(k / 255.0f, 0, 0, 0)).r, k);
        const float half = (static_cast<float>(k) + 0.5f) / 255.0f;
        // The cap matters for k = 255, where 255.5 rounds to 256.
        EXPECT_EQ(Color32(Color(half, 0, 0, 0)).r, std::min(255, Mathf::RoundToInt(half * 255.0f))) << k;
    }
}

TEST(ColorTest, Color32ConversionsRoundAndClamp) {
    // 0.5 * 255 = 127.5 rounds to the even 128; 0.2 * 255 = 51.
    const Color32 c = Color(1.0f, 0.5f, 0.0f, 0.2f);
    EXPECT_EQ(c, Color32(255, 128, 0, 51));
    // 0.999 * 255 is about 254.7 and rounds up to 255.
    const Color32 clamped = Color(-0.5f, 2.0f, 0.999f, 1.0f);
    EXPECT_EQ(clamped, Color32(0, 255, 255, 255));
    const Color back = Color32(255, 51, 0, 255);
    EXPECT_TRUE(NearColor(back, {1.0f, 0.2f, 0.0f, 1.0f}));
    // Byte interpolation truncates: 127.5 gives 127 here, although converting a Color of 0.5 gives
    // 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 255), 0.5f), Color32(127, 50, 5, 127));
}

}  // namespace
}  // namespace engine
