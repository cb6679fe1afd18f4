// The compact ghost text both ways: the worked drive's channels and values,
// rounding, the short and empty cases, and malformed texts refused.
#include <gtest/gtest.h>
#include <string>

#include "vehicles/TrackData.h"
#include "vehicles/TrackDataCompressed.h"

namespace {

// Four samples picked to exercise the encoding: X and Y values finer than a hundredth, a pitch
// change that lands on an exact half, an uneven last time step, and constant Z and yaw.
TrackData FourSamples() {
    TrackData d;
    d.TrackVersion = 3;
    d.Time = 0.12f;
    d.Car = Car::Charger;
    d.CarParts = std::vector<int>{101, 205};
    d.Name = "Ann";
    d.Flag = "FI";
    d.Data = {{0.02f, 10.004f, 2.0f, 5.0f, 0.0f, 90.0f, true},
              {0.04f, 10.5f, 2.0f, 5.0f, 1.25f, 90.0f},
              {0.06f, 11.013f, 1.996f, 5.0f, 2.5f, 90.0f, false, true},
              {0.12f, 12.0f, 1.9f, 5.0f, -3.0f, 90.0f}};
    return d;
}

TEST(TrackDataCompressedTest, TheFourSampleDriveEncodesToItsChannelTextsAndDecodesToTheRoundedValues) {
    const auto c = FourSamples().GetCompressed();
    ASSERT_TRUE(c);
    // The first field is the value itself and the others are differences from the sample before.
    // Time counts ten-thousandths of a second, so 0.02 is 200 and the last gap of 0.06 is 600.
    EXPECT_EQ(c->Data.Time, "200_200_200_600");
    // In hundredths, with each difference taken from the raw values and then rounded: 10.5 -
    // 10.004 = 0.496 gives 50, and 12.0 - 11.013 = 0.987 gives 99.
    EXPECT_EQ(c->Data.X, "1000_50_51_99");
    // Zero differences are written as empty fields, which is why three separators stand in a row.
    EXPECT_EQ(c->Data.Y, "200___-10");
    // When no sample differs from the one before, Z shrinks to its first value alone. The yaw
    // channel does the same.
    EXPECT_EQ(c->Data.Z, "500");
    // In tenths: the first 0 is empty, and both steps of 1.25 become 12.5 and round to 12.
    EXPECT_EQ(c->Data.AngleX, "_12_12_-55");
    EXPECT_EQ(c->Data.AngleY, "900");
    EXPECT_EQ(c->TrackVersion, 3);
    EXPECT_EQ(c->Car, Car::Charger);
    EXPECT_EQ(c->CarParts, (std::vector<int>{101, 205}));
    EXPECT_EQ(c->Name, "Ann");
    EXPECT_EQ(c->Flag, "FI");

    const auto d = c->GetDecompressed();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Data.size(), 4u);
    const float time[] = {0.02f, 0.04f, 0.06f, 0.12f};
    const float x[] = {10.0f, 10.5f, 11.01f, 12.0f};
    const float y[] = {2.0f, 2.0f, 2.0f, 1.9f};
    // Rounding errors add up along the channel: 12 + 12 gives 2.4 instead of 2.5, and -55 more
    // gives -3.1 instead of -3.0.
    const float pitch[] = {0.0f, 1.2f, 2.4f, -3.1f};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TrackDataPoint& p = d->Data[i];
        EXPECT_FLOAT_EQ(p.Time, time[i]);
        EXPECT_FLOAT_EQ(p.X, x[i]);
        EXPECT_FLOAT_EQ(p.Y, y[i]);
        EXPECT_FLOAT_EQ(p.Z, 5.0f);
        EXPECT_FLOAT_EQ(p.AngleX, pitch[i]);
        EXPECT_FLOAT_EQ(p.AngleY, 90.0f);
        // The commands have no channel.
        EXPECT_FALSE(p.Gas || p.Brake || p.FlipF || p.FlipB);
    }
    EXPECT_EQ(d->Name, "Ann");
    EXPECT_EQ(d->CarParts, c->CarParts);
}

TEST(TrackDataCompressedTest, ExactHalvesRoundToTheEvenNeighbour) {
    const struct {
        float value;
        int encoded;
    } cases[] = {{0.25f, 2}, {0.35f, 4}, {-0.25f, -2}, {0.26f, 3}, {-0.35f, -4}, {0.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(TrackData::CompressFloat(c.value, 10), c.encoded) << c.value;
    // The scaled value does not fit 32 bits, so it stops at the largest int instead of wrapping
    // round.
    EXPECT_EQ(TrackData::CompressFloat(3e9f, 10), INT32_MAX);
    EXPECT_EQ(TrackData::Stringify(0), "");
    EXPECT_EQ(TrackData::Stringify(-12), "-12");
}

TEST(TrackDataCompressedTest, NoSamplesOneSampleAFirstZeroAndAFlatZChannel) {
    TrackData none;
    EXPECT_FALSE(none.GetCompressed());

    TrackData one;
    // A Y of 0.004 is 0.4 hundredths and rounds to 0, so it is written as an empty text and comes
    // back as exactly 0.
    one.Data = {{1.5f, 3.0f, 0.004f, 7.0f, -2.0f, 45.0f}};
    const auto c1 = one.GetCompressed();
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1->Data.Time, "15000");
    EXPECT_EQ(c1->Data.X, "300");
    EXPECT_EQ(c1->Data.Y, "") << "a first value that rounds to 0 is an empty field";
    EXPECT_EQ(c1->Data.Z, "700");
    EXPECT_EQ(c1->Data.AngleX, "-20");
    EXPECT_EQ(c1->Data.AngleY, "450");
    const auto d1 = c1->GetDecompressed();
    ASSERT_TRUE(d1);
    ASSERT_EQ(d1->Data.size(), 1u);
    EXPECT_FLOAT_EQ(d1->Data[0].Time, 1.5f);
    EXPECT_FLOAT_EQ(d1->Data[0].Y, 0.0f);

    TrackData flat;
    // Z stays below half a hundredth throughout, so its text is empty, yet three samples come
    // back: the count follows from the fields of Time.
    flat.Data = {{0.1f, 1, 1, 0.001f, 0, 0}, {0.2f, 2, 1, 0.002f, 0, 0}, {0.3f, 3, 1, 0.0f, 0, 0}};
    const auto c3 = flat.GetCompressed();
    ASSERT_TRUE(c3);
    EXPECT_EQ(c3->Data.Z, "") << "all differences 0 and a first value of 0";
    EXPECT_EQ(c3->Data.Y, "100__") << "Y never collapses";
    const auto d3 = c3->GetDecompressed();
    ASSERT_TRUE(d3);
    ASSERT_EQ(d3->Data.size(), 3u);
    for (const TrackDataPoint& p : d3->Data) EXPECT_EQ(p.Z, 0.0f);
    EXPECT_FLOAT_EQ(d3->Data[2].X, 3.0f);
}

TEST(TrackDataCompressedTest, MalformedTextsGiveNoGhost) {
    // Starts from a drive that encodes well and changes a single channel, so the changed text
    // alone can cause the refusal.
    const auto with = [](auto change) {
        TrackDataCompressed c = *FourSamples().GetCompressed();
        change(c.Data);
        return c;
    };
    // The drive has four samples, so two or five fields in a channel cannot match. 2147483648 is
    // one more than a 32-bit int can hold, and MaxSamples separators make one field more than the
    // limit allows.
    const struct {
        const char* what;
        TrackDataCompressed text;
    } cases[] = {
        {"a 2-field channel against 4", with([](TrackDataPointsCompressed& d) { d.X = "1000_50"; })},
        {"more fields than samples", with([](TrackDataPointsCompressed& d) { d.Z = "1_2_3_4_5"; })},
        {"letters in a field", with([](TrackDataPointsCompressed& d) { d.Y = "1a___-10"; })},
        {"a plus sign", with([](TrackDataPointsCompressed& d) { d.Y = "+200___-10"; })},
        {"a lone minus", with([](TrackDataPointsCompressed& d) { d.AngleX = "-_12_12_-55"; })},
        {"an overflow", with([](TrackDataPointsCompressed& d) { d.X = "1000_50_51_2147483648"; })},
        {"a huge number of samples",
         with([](TrackDataPointsCompressed& d) { d.Time = std::string(TrackDataCompressed::MaxSamples, '_'); })},
    };
    for (const auto& c : cases) EXPECT_FALSE(c.text.GetDecompressed()) << c.what;
}

TEST(TrackDataCompressedTest, TheEventRecordsJsonFormBothWays) {
    const TrackDataCompressed c = *FourSamples().GetCompressed();
    const auto back = TrackDataCompressed::FromJson(c.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c);
    // An empty text, an array in place of an object, an object with fields left out, and a version
    // given as text: each is refused as a whole instead of being filled with defaults.
    for (const char* bad : {"", "[1]", "{\"TrackVersion\":1}", "{\"TrackVersion\":\"x\",\"Time\":1,\"Data\":{}}"})
        EXPECT_FALSE(TrackDataCompressed::FromJson(bad)) << bad;
}

}  // namespace
