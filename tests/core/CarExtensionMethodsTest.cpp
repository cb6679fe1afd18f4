/*
 * Runs a table of cars through the name, monster and player-car queries, including values that are
 * no real car, so the fallback answers are pinned as well.
 */
#include <gtest/gtest.h>

#include "core/CarExtensionMethods.h"

namespace {

struct CarCase {
    Car car;
    const char* name;
    bool monster;
    bool playerCar;
};

TEST(CarExtensionMethodsTest, NamesAndKinds) {
    // Pickup_1954_monster is not a monster car in spite of its name, Cop is the one row that is no
    // player car, and the unlisted 99 gets its digits as name.
    const CarCase cases[] = {
        {Car::Camaro, "卡玛罗", false, true},
        {Car::Cop, "警车", false, false},
        {Car::Monster, "大脚怪", true, true},
        {Car::Schoolbus, "校车", true, true},
        {Car::MonsterPickup, "巨型卡车", true, true},
        {Car::CorvetteC7, "科尔维特 C7", false, true},
        {Car::FerrariBerlinetta, "812", false, true},
        {Car::Pickup_1954_monster, "大脚皮卡", false, true},
        {Car::NumberOfCars, "NumberOfCars", false, true},
        {Car::None, "None", false, true},
        {static_cast<Car>(99), "99", false, true},
    };
    for (const CarCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CarExtensionMethods::GetName(c.car), c.name);
        EXPECT_EQ(CarExtensionMethods::IsMonsterCar(c.car), c.monster);
        EXPECT_EQ(CarExtensionMethods::IsPlayerCar(c.car), c.playerCar);
    }
}

}  // namespace
