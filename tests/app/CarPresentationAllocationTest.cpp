// Four cars driving with their part models, effects, engine sounds and
// drivers allocate nothing per frame once they run.
#include <gtest/gtest.h>

#include "support/CountingAllocator.h"
#include "vehicles/CarEffectController.h"
#include "vehicles/CarSoundController.h"
#include "vehicles/CarVisualsController.h"
#include "vehicles/PresentationWorld.h"

namespace vehicles_test {
namespace {

TEST(CarPresentationAllocationTest, FourCarsRunWithoutAllocating) {
    PresentationWorld w;
    ASSERT_TRUE(w.Loaded());
    w.MakeLevel(GameState::NotStarted);
    std::vector<CarController*> cars;
    const Car models[] = {Car::Charger, Car::Countach, Car::Pickup, Car::Mopo};
    for (int i = 0; i < 4; ++i) {
        CarController* car = w.Spawn(models[i], i == 0, {0, 0, 4.0f * static_cast<float>(i)});
        ASSERT_NE(car, nullptr);
        if (i > 0) {
            car->GetComponent<CarVisualsController>()->SetCarPart(CarPart::Engine, 6);
            car->SetAiCarCommands(true, false);
        }
        cars.push_back(car);
    }
    w.SettleAndStart(*cars[0]);
    w.Hold({.gas = true});
    // Past the first shifts, the first flames and speed lines, the first landing.
    w.Seconds(3.0f);
    for (CarController* car : cars) ASSERT_TRUE(car->IsAlive);
    ASSERT_GT(cars[0]->GetComponent<CarSoundController>()->gear, 0);
    const long long before = test_support::AllocationCount().load();
    w.Steps(60);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    w.Hold({});
}

}  // namespace
}  // namespace vehicles_test
