// Every car model, made from its template, settles at the start of the flat
// test track and drives it to its end with the gas held, upright all the way.
#include "CarTestWorld.h"

namespace vehicles_test {
namespace {

class CarModelsTest : public ::testing::TestWithParam<int> {};

TEST_P(CarModelsTest, DrivesTheFlatTrackToItsEndWithoutTipping) {
    const Car model = static_cast<Car>(GetParam());
    CarWorld w;
    ASSERT_TRUE(w.Loaded());
    w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(model);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->CarType, model);
    EXPECT_EQ(car->wheelData.size(), car->Wheels.size());
    EXPECT_EQ(car->WheelModels.size(), car->Wheels.size());
    w.SettleAndStart(*car);
    EXPECT_GT(car->Up().y, 0.999f) << "settled level";

    w.Hold({.gas = true});
    const float end = w.TrackEndX();
    float lowestUp = 1;
    int airborneSteps = 0;
    float seconds = 0;
    while (car->Position().x < end && seconds < 60) {
        w.Steps();
        seconds += Step;
        lowestUp = std::min(lowestUp, car->Up().y);
        if (!car->IsAnyWheelOnGround()) ++airborneSteps;
    }
    EXPECT_GE(car->Position().x, end) << "stuck after " << seconds << " s";
    EXPECT_GT(lowestUp, 0.95f) << "tipped";
    EXPECT_EQ(airborneSteps, 0);
    EXPECT_GT(car->SpeedKMH(), car->MaxSpeedKMH - 5) << "reached its top speed";
    EXPECT_NEAR(car->Position().z, 0, 1e-3f) << "stayed in the level's plane";
}

INSTANTIATE_TEST_SUITE_P(EveryModel, CarModelsTest, ::testing::Range(0, static_cast<int>(Car::NumberOfCars)),
                         [](const auto& info) { return CarName(static_cast<Car>(info.param)); });

}  // namespace
}  // namespace vehicles_test
