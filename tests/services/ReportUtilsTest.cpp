/*
 * Checks the exact text that buying, test-driving and upgrading a car writes to the log, and the
 * names given to platforms. The report tests run a call inside Reported, which turns the captured
 * lines into one string, and compare it with a table row; an empty string there means the call
 * must stay silent. Two tests also walk the car enum by number and check the key functions
 * directly, so a car missing from the tables still affects the totals.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/runtime/LogCapture.h"
#include "services/MyPlatformExt.h"
#include "services/ReportUtils.h"

namespace {

using Common::ReportUtils;
using Common::UpgradeWay;

/// The report lines written while `run` runs ("" when none).
template <class F>
std::string Reported(F run) {
    // The capture has to exist before run() is called, or the lines would be missed.
    engine::LogCapture log;
    run();
    std::string lines;
    // Lines are joined with "|", so a call that reports "a" and then "b" gives "a|b" and fails a
    // row expecting just "a".
    for (const auto& line : log.Lines()) lines += (lines.empty() ? "" : "|") + line.text;
    return lines;
}

TEST(ReportUtilsTest, BuyCarSendsTheCarsKey) {
    const struct {
        Car car;
        std::string line;
    } cases[] = {
        {Car::Camaro, "Report buy_kml"},
        {Car::Charger, "Report buy_zm"},
        {Car::Delorean, "Report buy_wltsz"},
        {Car::CorvetteC7, "Report buy_krwt"},
        {Car::Pickup_1954, "Report buy_klt"},
        {Car::Pickup_1954_monster, "Report buy_djpk"},
        {Car::Cop, ""},
        {Car::Mopo, ""},
        {Car::MonsterPickup, ""},
        {Car::NumberOfCars, ""},
        {Car::None, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reported([&] { ReportUtils::BuyCar(c.car); }), c.line) << static_cast<int>(c.car);
    }
}

TEST(ReportUtilsTest, EveryCarForSaleHasItsOwnPurchaseKey) {
    std::vector<std::string> keys;
    for (int i = 0; i < static_cast<int>(Car::NumberOfCars); ++i) {
        const std::string key = ReportUtils::BuyCarKey(static_cast<Car>(i));
        if (key.empty()) continue;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(key.rfind("buy_", 0), 0u) << i;
        keys.push_back(key);
    }
    EXPECT_EQ(keys.size(), 31u);
    std::sort(keys.begin(), keys.end());
    // Sorting has put equal keys side by side, so finding no equal neighbours proves that all are
    // different.
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

// Drive keys can't be derived from buy keys: CorvetteC7 has buy_krwt but drive_kewt, and Charger
// has a buy key but no drive key.
TEST(ReportUtilsTest, TestDriveReportsFifteenCarsOnly) {
    const struct {
        Car car;
        std::string line;
    } cases[] = {
        {Car::Camaro, "Report drive_kml"},
        {Car::CorvetteC7, "Report drive_kewt"},
        {Car::Bugatti, "Report drive_wl"},
        {Car::Pickup_1954_monster, "Report drive_djpk"},
        {Car::Charger, ""},
        {Car::Cop, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reported([&] { ReportUtils::TestDrive(c.car); }), c.line) << static_cast<int>(c.car);
    }
    int reported = 0;
    // Looks at the key's first character, so an empty key adds 0; the range includes None.
    for (int i = 0; i <= static_cast<int>(Car::None); ++i)
        reported += *ReportUtils::TestDriveKey(static_cast<Car>(i)) != 0;
    EXPECT_EQ(reported, 15);
}

// Coin adds "_coins", Video adds "_v" and Gem adds nothing before the "-level" ending. The prefix
// spelling differs between rows and is compared letter for letter.
TEST(ReportUtilsTest, UpgradeCarKeyNamesTheCarAndHowItWasPaid) {
    const struct {
        Car car;
        int level;
        UpgradeWay way;
        std::string line;
    } cases[] = {
        {Car::Impala, 4, UpgradeWay::Coin, "Report upgarade_chuancizhe_coins-4"},
        {Car::Camaro, 2, UpgradeWay::Video, "Report upgrande_kamaluo_v-2"},
        {Car::Charger, 10, UpgradeWay::Gem, "Report upgarade_zhanma-10"},
        {Car::Fastback, 1, UpgradeWay::Tutorial, ""},
        {Car::Vette, 3, UpgradeWay::Coin, ""},
        {Car::Fastback, 3, static_cast<UpgradeWay>(9), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reported([&] { ReportUtils::UpgradeCar(c.car, c.level, c.way); }), c.line) << c.line;
    }
}

// A platform value cast from 7 must give an empty name.
TEST(MyPlatformExtTest, NamesAreLowerCase) {
    using Common::MyPlatform;
    const struct {
        MyPlatform platform;
        const char* name;
    } cases[] = {{MyPlatform::HuaWei, "huawei"}, {MyPlatform::Oppo, "oppo"}, {MyPlatform::Vivo, "vivo"},
                 {MyPlatform::Xiaomi, "xiaomi"}, {MyPlatform::IOS, "ios"},   {static_cast<MyPlatform>(7), ""}};
    for (const auto& c : cases) EXPECT_EQ(Common::MyPlatformExt::GetName(c.platform), c.name);
}

}  // namespace
