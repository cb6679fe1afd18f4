/*
 * Looks up the display text and the enumerator name of a part category by its value.
 */
#include "core/CarPartMethods.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 8> DisplayNames = {"引擎", "油漆",   "尾翼",     "排气",
                                                          "轮胎", "引擎盖", "前保险杠", "配件"};
constexpr std::array<std::string_view, 8> EnumNames = {"Engine", "Paintjob",     "Spoiler",     "Exhaust",
                                                       "Tire",   "HoodOrnament", "FrontBumper", "Accessories"};

std::string At(const std::array<std::string_view, 8>& names, CarPart part) {
    const int value = static_cast<int>(part);
    // The check must come before the cast to an unsigned index, where -1 would become a huge
    // position.
    if (value < 0 || value >= static_cast<int>(names.size())) return "";
    return std::string(names[static_cast<std::size_t>(value)]);
}

}  // namespace

std::string CarPartMethods::GetName(CarPart part) { return At(DisplayNames, part); }

std::string CarPartMethods::GetEnumName(CarPart part) { return At(EnumNames, part); }
