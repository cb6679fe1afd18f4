// The snapshot record and its JSON text: the exact written form, the number
// forms, and what reading accepts and refuses.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "core/SnapShot.h"

namespace {

using namespace std::chrono;

// Fixes the text form of SnapShot from both directions, on records held in memory and without a
// game session. One filled record and its literal JSON are compared when writing and when reading;
// tables of values then settle how strings, floats and doubles are written, and the last tests
// feed FromJson and ParseTimeStamp partial, foreign and damaged text. KnownProfile and
// KnownProfileJson form a pair, so a value changed in one must be changed in the other.
SnapShot KnownProfile() {
    SnapShot s;
    s.Coins = 1250;
    s.Gems = 7;
    s.TimeStamp = Common::MyTimeUtils::LocalDateTime(local_days(2024y / March / 5) + 9h + 7min + 2s);
    PlayerData& p = s.PlayerData;
    p.LevelData["10000"] = {3, 42.5f, {101, 100}};
    p.LevelData["2"] = {1, 12.0f, {}};
    p.OwnedItems = {101, 1003};
    // Pickup_1954 is set first, yet the expected text lists Charger first: the order of insertion
    // must not show in the written map.
    p.CarLevelData[Car::Pickup_1954] = 1;
    p.CarLevelData[Car::Charger] = 2;
    p.SecretCollectibles["2"] = {0, 2};
    p.XpData = {4100, 1};
    p.EventData["20240305@7"] = {2, true, 38.25f};
    p.Cups["4"] = 2;
    p.EndlessData.EndlessFurthestDistanceEver = 1520;
    // Written as 1.1, the shortest text that gives this float back, and not as the longer digits
    // it gets when widened to double.
    p.EndlessData.EndlessPointsBestPointMultiplerEver = 1.1f;
    p.EndlessData.EndlessFlipsAlltime = 33;
    p.EndlessData.EndlessBestPlacementInDailyLeaderboard = 4;
    p.hasEnteredReleaseGame = true;
    p.endlessBestScore = 9001;
    p.endlessTodayBestScore = 420;
    // This member is a double and keeps its ".0" in the text, while the float 12.0f of level "2"
    // above is written as plain 12.
    p.endlessTodayBestScoreTime = 1709629622000.0;
    s.PlayerName = "玩家";
    return s;
}

// Compared as a whole string, so member order, the two-space indent, the empty list on one line
// and the absence of a final newline all count. Members that KnownProfile leaves alone, such as
// AdsRemoved and the zero statistics, are still written with their defaults.
constexpr const char* KnownProfileJson = R"({
  "Coins": 1250,
  "Gems": 7,
  "TimeStamp": "03/05/2024 09:07:02",
  "PlayerData": {
    "LevelData": {
      "10000": {
        "stars": 3,
        "time": 42.5,
        "bonusCollected": [
          101,
          100
        ]
      },
      "2": {
        "stars": 1,
        "time": 12,
        "bonusCollected": []
      }
    },
    "OwnedItems": [
      101,
      1003
    ],
    "CarLevelData": {
      "Charger": 2,
      "Pickup_1954": 1
    },
    "SecretCollectibles": {
      "2": [
        0,
        2
      ]
    },
    "AdsRemoved": false,
    "XpData": {
      "XP": 4100,
      "Level": 1
    },
    "EventData": {
      "20240305@7": {
        "attempts": 2,
        "hasWon": true,
        "bestTime": 38.25
      }
    },
    "Cups": {
      "4": 2
    },
    "EndlessData": {
      "EndlessFurthestDistanceEver": 1520,
      "EndlessDistancedrivenAllTime": 0,
      "EndlessHighestAmountOfChallengePartsCompleted": 0,
      "EndlessPointsBestPointMultiplerEver": 1.1,
      "EndlessFlipsAlltime": 33,
      "EndlessBackFlipsAlltime": 0,
      "EndlessFrontFlipsAlltime": 0,
      "EndlessDoubleFlipsAlltime": 0,
      "EndlessTripleFlipsAlltime": 0,
      "EndlessChallengesCompletedAlltime": 0,
      "EndlessChallengesFailedAlltime": 0,
      "EndlessFlameWheelsAlltime": 0,
      "EndlessFlameWheelsInSingleRun": 0,
      "EndlessBestPlacementInDailyLeaderboard": 4
    },
    "hasEnteredReleaseGame": true,
    "endlessBestScore": 9001,
    "endlessTodayBestScore": 420,
    "endlessTodayBestScoreTime": 1709629622000.0
  },
  "PlayerName": "玩家"
})";

TEST(PlayfabDataManagerSnapshotTest, KnownProfileIsWrittenExactlyAsExpected) {
    EXPECT_EQ(KnownProfile().ToJson(), KnownProfileJson);
}

TEST(PlayfabDataManagerSnapshotTest, BothWrittenFormsReadBackToTheSameRecord) {
    const SnapShot known = KnownProfile();
    const auto indented = SnapShot::FromJson(KnownProfileJson);
    ASSERT_TRUE(indented);
    EXPECT_EQ(*indented, known);
    const std::string compact = known.ToJson(false);
    // A line break inside a string would be written as an escape, so a raw one could only come
    // from layout.
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this.
    EXPECT_EQ(compact.rfind(R"({"Coins":1250,"Gems":7,"TimeStamp":"03/05/2024 09:07:02","PlayerData":{)", 0), 0u);
    const auto fromCompact = SnapShot::FromJson(compact);
    ASSERT_TRUE(fromCompact);
    EXPECT_EQ(*fromCompact, known);
}

struct FloatCase {
    float value;
    const char* text;
};

// The JSON library serves as the reference: each name is dumped by it and must appear unchanged in
// the snapshot's text. The last four names are not valid UTF-8, and the replace handler turns
// their bad bytes into the replacement character; the library's default handler would throw on
// them.
TEST(PlayfabDataManagerSnapshotTest, TextsAreEscapedAsTheJsonLibraryEscapesThem) {
    using namespace std::string_literals;
    const std::string names[] = {
        ""s,
        "玩家"s,
        "a \"b\" \\ c/d"s,
        "tab\tnew\nline\r\b\f\x01\x1f\x7f"s,
        "\xf0\x9f\x9a\x97 four bytes"s,
        "bad \xff\xfe"s,
        "\xed\xa0\x80 surrogate"s,
        "\xc0\xaf overlong"s,
        "cut \xe7\x8e"s,
    };
    for (const std::string& name : names) {
        SnapShot s;
        s.PlayerName = name;
        const std::string expected =
            nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        const std::string json = s.ToJson(false);
        // PlayerName is the last member and the compact form adds no space, so the name and one
        // closing brace must end the text.
        EXPECT_TRUE(json.ends_with("\"PlayerName\":" + expected + "}")) << json;
    }
}

TEST(PlayfabDataManagerSnapshotTest, FloatsUseTheShortestGeneralForm) {
    // The rows sit on both sides of each switch to an exponent: 0.0001 stays plain but 0.00001
    // becomes 1E-05, and the seven digits of 1234567 stay plain while the eight of 16777216 do
    // not. NaN has no form in JSON and is written as 0.
    const FloatCase cases[] = {
        {12.0f, "12"},
        {42.5f, "42.5"},
        {0.1f, "0.1"},
        {40.1f, "40.1"},
        {-3.75f, "-3.75"},
        {0.0f, "0"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {1234567.0f, "1234567"},
        {16777216.0f, "1.6777216E+07"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SnapShot::FloatToJson(c.value), c.text);
        // NaN is left out of the way back: its text reads as 0, and NaN equals nothing, not even
        // itself.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(std::strtof(c.text, nullptr), c.value);
        }
    }
}

struct DoubleCase {
    double value;
    const char* text;
};

TEST(PlayfabDataManagerSnapshotTest, DoublesAlwaysCarryAPointOrAnExponent) {
    // A whole value gets ".0" here, where the float form has none. The 13 digits of 1709629622000
    // stay plain, while 1e15 takes an exponent and then needs no point.
    const DoubleCase cases[] = {
        {0.0, "0.0"},
        {12.0, "12.0"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {1709629622000.0, "1709629622000.0"},
        {1709629622000.25, "1709629622000.25"},
        {1e15, "1E+15"},
        {1e-7, "1E-07"},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SnapShot::DoubleToJson(c.value), c.text);
        EXPECT_EQ(std::strtod(c.text, nullptr), c.value);
    }
}

TEST(PlayfabDataManagerSnapshotTest, ReadingSkipsUnknownMembersAndKeepsDefaultsForMissingOnes) {
    // Unknown members stand at three depths: in the root, in PlayerData and in a level. A null
    // counts as a missing member, so the record or string it names keeps its default.
    const auto s = SnapShot::FromJson(R"({
        "Coins": 5,
        "PurchaseHistory": [{"sku": "gems_100"}],
        "PlayerData": {
            "IapReceipts": {"a": 1},
            "OwnedItems": [3],
            "LevelData": {"4": {"stars": 2, "time": 30, "ghost": "x"}},
            "XpData": null, "Cups": null, "EndlessData": null
        },
        "PlayerName": null
    })");
    ASSERT_TRUE(s);
    SnapShot expected;
    expected.Coins = 5;
    expected.PlayerData.OwnedItems = {3};
    expected.PlayerData.LevelData["4"] = {2, 30.0f, {}};
    EXPECT_EQ(*s, expected);
    const auto empty = SnapShot::FromJson("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, SnapShot{});
}

TEST(PlayfabDataManagerSnapshotTest, TimeStampReadsInTheInvariantAndTheIsoForm) {
    const auto stamp = Common::MyTimeUtils::LocalDateTime(local_days(2024y / December / 31) + 23h + 59min + 58s);
    EXPECT_EQ(SnapShot::TimeStampToString(stamp), "12/31/2024 23:59:58");
    EXPECT_EQ(SnapShot::ParseTimeStamp("12/31/2024 23:59:58"), stamp);
    // The expected stamp is the clock time as it stands in the text: neither the fraction nor the
    // +08:00 changes it.
    EXPECT_EQ(SnapShot::ParseTimeStamp("2024-12-31T23:59:58.1234567+08:00"), stamp);
    // The first three have the right shape but impossible values: month 31, 30 February, which
    // must not roll over into March, and hour 24.
    for (const char* bad : {"31/12/2024 23:59:58", "02/30/2024 10:00:00", "12/31/2024 24:00:00", "yesterday", ""}) {
        EXPECT_FALSE(SnapShot::ParseTimeStamp(bad)) << bad;
    }
}

TEST(PlayfabDataManagerSnapshotTest, DamagedOrForeignTextIsRefusedWithAReason) {
    // Values are not converted to fit: "5" and 1.5 are no integers, 0 is no bool, 4294967296 is
    // 2^32 and exceeds a 32-bit int, and 1e300 exceeds a float. An unknown car name is refused
    // although an unknown member is skipped, and a null root is refused although a null member is
    // accepted.
    const char* cases[] = {
        "",
        "{\"Coins\": 5, broken",
        "[]",
        "null",
        "42",
        R"({"Coins": "5"})",
        R"({"Coins": 1.5})",
        R"({"Gems": 4294967296})",
        R"({"TimeStamp": "yesterday"})",
        R"({"TimeStamp": 0})",
        R"({"PlayerData": []})",
        R"({"PlayerData": {"OwnedItems": [1, "x"]}})",
        R"({"PlayerData": {"CarLevelData": {"Batmobile": 1}}})",
        R"({"PlayerData": {"LevelData": {"3": {"stars": true}}}})",
        R"({"PlayerData": {"EventData": {"x@1": {"bestTime": 1e300}}}})",
        R"({"PlayerData": {"AdsRemoved": 0}})",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(SnapShot::FromJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The brackets balance, so only depth and type are wrong. A reader that recursed once per
    // bracket without a limit could run out of stack here instead of returning a refusal.
    const std::string deep = R"({"PlayerData": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(SnapShot::FromJson(deep));
}

}  // namespace
