/*
 * Turns car purchases, test drives and upgrades into analytics events sent through
 * MyAndroid::Report. Each event method asks its key function for the car's key and sends nothing
 * when that is empty. Purchases and test drives send the key alone, while upgrades extend it by
 * the way of payment and add the level as a value.
 */
#include "services/ReportUtils.h"

#include <string>

#include "services/MyAndroid.h"

namespace Common {

// The keys are fixed strings that cannot be built from the enumerator's name, so a new car needs
// its own case here; without one its purchases go unreported.
const char* ReportUtils::BuyCarKey(Car car) {
    switch (car) {
        case Car::Camaro:
            return "buy_kml";
        case Car::Charger:
            return "buy_zm";
        case Car::HotRod:
            return "buy_mgz";
        case Car::Vette:
            return "buy_wt";
        case Car::Monster:
            return "buy_djg";
        case Car::Mercury:
            return "buy_yl";
        case Car::CoolRod:
            return "buy_jxs";
        case Car::Fastback:
            return "buy_lbz";
        case Car::Roadrunner:
            return "buy_lpz";
        case Car::Schoolbus:
            return "buy_xc";
        case Car::Countach:
            return "buy_dn";
        case Car::Bluesmobile:
            return "buy_mng";
        case Car::Pantera:
            return "buy_pdl";
        case Car::Delorean:
            return "buy_wltsz";
        case Car::Demon:
            return "buy_shs";
        case Car::Catalina:
            return "buy_ktln";
        case Car::Pickup:
            return "buy_pk";
        case Car::Impala:
            return "buy_ccz";
        case Car::Viper:
            return "buy_ks";
        case Car::Mustang:
            return "buy_ym";
        case Car::CorvetteC7:
            return "buy_krwt";
        case Car::Toronado:
            return "buy_xf";
        case Car::Ferrari330P4:
            return "buy_330";
        case Car::FerrariBerlinetta:
            return "buy_812";
        case Car::HippieVan:
            return "buy_xps";
        case Car::ZerkAstonMartin:
            return "buy_db5";
        case Car::Testarossa:
            return "buy_lb";
        case Car::Bandit:
            return "buy_rhn";
        case Car::Bugatti:
            return "buy_wl";
        case Car::Pickup_1954:
            return "buy_klt";
        case Car::Pickup_1954_monster:
            return "buy_djpk";
        default:
            return "";
    }
}

// Covers fewer cars than BuyCarKey: Charger, for one, has a purchase key but no test-drive key.
// The part after the prefix is not shared between the tables either, as CorvetteC7 shows, so
// neither key can be derived from the other.
const char* ReportUtils::TestDriveKey(Car car) {
    switch (car) {
        case Car::Camaro:
            return "drive_kml";
        case Car::Fastback:
            return "drive_lbz";
        case Car::Schoolbus:
            return "drive_xc";
        case Car::Countach:
            return "drive_dn";
        case Car::Bluesmobile:
            return "drive_mng";
        case Car::Pantera:
            return "drive_pdl";
        case Car::Delorean:
            return "drive_wltsz";
        case Car::Catalina:
            return "drive_ktln";
        case Car::Pickup:
            return "drive_pk";
        case Car::Impala:
            return "drive_ccz";
        case Car::Mustang:
            return "drive_ym";
        case Car::CorvetteC7:
            return "drive_kewt";
        case Car::Testarossa:
            return "drive_lb";
        case Car::Bugatti:
            return "drive_wl";
        case Car::Pickup_1954_monster:
            return "drive_djpk";
        default:
            return "";
    }
}

// Gives only the stem, to which UpgradeCar may add a suffix. The prefix is spelled differently
// from case to case, so each string has to be kept whole.
const char* ReportUtils::UpgradeBaseKey(Car car) {
    switch (car) {
        case Car::Camaro:
            return "upgrande_kamaluo";
        case Car::Charger:
            return "upgarade_zhanma";
        case Car::Fastback:
            return "upgrande_liubeizhe";
        case Car::Impala:
            return "upgarade_chuancizhe";
        default:
            return "";
    }
}

void ReportUtils::BuyCar(Car car) {
    // The key functions must return a literal, never null, because a std::string is built from the
    // result; "" is the sign for no report.
    const std::string key = BuyCarKey(car);
    if (!key.empty()) MyAndroid::Report(key);
}

void ReportUtils::TestDrive(Car car) {
    const std::string key = TestDriveKey(car);
    if (!key.empty()) MyAndroid::Report(key);
}

// Camaro brought to level 3 with coins sends "upgrande_kamaluo_coins" with the value "3"; by video
// the key ends in "_v".
void ReportUtils::UpgradeCar(Car car, int carLevel, UpgradeWay way) {
    std::string key = UpgradeBaseKey(car);
    if (key.empty()) return;
    switch (way) {
        case UpgradeWay::Video:
            key += "_v";
            break;
        case UpgradeWay::Coin:
            key += "_coins";
            break;
        case UpgradeWay::Gem:
            // Gems add no suffix, so the bare stem stands for a gem upgrade.
            break;
        default:
            // A way of paying without a case is dropped altogether; falling through to the report
            // would count it as a gem upgrade.
            return;
    }
    MyAndroid::Report(key, std::to_string(carLevel));
}

}  // namespace Common
