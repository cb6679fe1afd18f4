#include "core/CarExtensionMethods.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(Car::NumberOfCars)> DisplayNames = {
    "卡玛罗", "战马",     "魔改者", "警车",     "维特",   "大脚怪",      "鱼雷",     "机械鼠",   "溜背者",
    "路跑者", "校车",     "大牛",   "摩纳哥",   "潘多拉", "未来探索者",  "守护神",   "卡特琳娜", "摩托车",
    "皮卡",   "巨型卡车", "穿刺者", "道奇蝰蛇", "野马",   "科尔维特 C7", "旋风",     "330 P4",   "812",
    "嬉皮士", "DB5",      "猎豹",   "燃火鸟",   "威龙",   "骷髅头",      "大脚皮卡",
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

bool CarExtensionMethods::IsPlayerCar(Car car) { return car != Car::Cop; }
