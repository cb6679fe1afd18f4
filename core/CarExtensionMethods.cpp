/*
 * Turns a car value into texts and into its catalogue item id. Both text lookups cast the value to
 * an int and use it as the position in a fixed table, with the bare number as the last resort. The
 * item id comes from the shared CarDataManager instead, so it depends on that manager being alive,
 * while the texts work at any time.
 */
#include "core/CarExtensionMethods.h"

#include <array>
#include <string_view>

#include "core/CarDataManager.h"
#include "core/MyLog.h"

namespace {

// The position is the enumerator's value, so a new car needs its text at the same position here
// and in EnumNames. A missing last entry still compiles and reads as empty text.
constexpr std::array<std::string_view, static_cast<std::size_t>(Car::NumberOfCars)> DisplayNames = {
    "卡玛罗", "战马",     "魔改者", "警车",     "维特",   "大脚怪",      "鱼雷",     "机械鼠",   "溜背者",
    "路跑者", "校车",     "大牛",   "摩纳哥",   "潘多拉", "未来探索者",  "守护神",   "卡特琳娜", "摩托车",
    "皮卡",   "巨型卡车", "穿刺者", "道奇蝰蛇", "野马",   "科尔维特 C7", "旋风",     "330 P4",   "812",
    "嬉皮士", "DB5",      "猎豹",   "燃火鸟",   "威龙",   "骷髅头",      "大脚皮卡",
};

constexpr std::array<std::string_view, static_cast<std::size_t>(Car::None) + 1> EnumNames = {
    "Camaro",
    "Charger",
    "HotRod",
    "Cop",
    "Vette",
    "Monster",
    "Mercury",
    "CoolRod",
    "Fastback",
    "Roadrunner",
    "Schoolbus",
    "Countach",
    "Bluesmobile",
    "Pantera",
    "Delorean",
    "Demon",
    "Catalina",
    "Mopo",
    "Pickup",
    "MonsterPickup",
    "Impala",
    "Viper",
    "Mustang",
    "CorvetteC7",
    "Toronado",
    "Ferrari330P4",
    "FerrariBerlinetta",
    "HippieVan",
    "ZerkAstonMartin",
    "Testarossa",
    "Bandit",
    "Bugatti",
    "Pickup_1954",
    "Pickup_1954_monster",
    "NumberOfCars",
    "None",
};

}  // namespace

std::string CarExtensionMethods::GetName(Car car) {
    const int value = static_cast<int>(car);
    if (value >= 0 && value < static_cast<int>(DisplayNames.size())) {
        return std::string(DisplayNames[static_cast<std::size_t>(value)]);
    }
    if (car == Car::NumberOfCars) return "NumberOfCars";
    if (car == Car::None) return "None";
    return std::to_string(value);
}

bool CarExtensionMethods::IsMonsterCar(Car car) {
    return car == Car::Monster || car == Car::Schoolbus || car == Car::MonsterPickup;
}

// Tests for Cop alone, so the markers NumberOfCars and None answer true as well.
bool CarExtensionMethods::IsPlayerCar(Car car) { return car != Car::Cop; }

std::string CarExtensionMethods::GetEnumName(Car car) {
    const int value = static_cast<int>(car);
    if (value >= 0 && value < static_cast<int>(EnumNames.size())) {
        return std::string(EnumNames[static_cast<std::size_t>(value)]);
    }
    return std::to_string(value);
}

int CarExtensionMethods::GetItemID(Car car) {
    if (!CarDataManager::Instance) {
        MyLog::Error("No car catalogue: no item id for " + GetEnumName(car));
        return -1;
    }
    // A car the catalogue lacks gets FerrariBerlinetta's id here, so a result other than -1 does
    // not prove that the car is listed.
    return CarDataManager::Instance->GetCarItemID(car);
}
