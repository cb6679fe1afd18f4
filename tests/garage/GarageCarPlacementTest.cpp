// Every garage car stands on the floor of its spot: its wheels touch the
// floor's top, neither sunk into it nor floating over it, once it has settled
// on its springs.
#include <gtest/gtest.h>
#include <optional>

#include "core/CarExtensionMethods.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "garage/GarageCarPlacement.h"
#include "garage/GarageTestSupport.h"
#include "vehicles/CarController.h"

namespace {

class GarageCarPlacementTest : public ::testing::Test, protected test_support::GarageGame {
protected:
    GarageCarPlacementTest() : GarageGame(true) {}
};

TEST_F(GarageCarPlacementTest, EveryCarStandsWithItsWheelsOnTheFloor) {
    OpenGarage();
    const engine::Transform* floor = Garage().transform().Find("GarageSet/Floor");
    ASSERT_NE(floor, nullptr);
    const float top = floor->Position().y + 0.5f * floor->LossyScale().y;
    for (const Car car : GarageUI::CarTypes) {
        SCOPED_TRACE(CarExtensionMethods::GetEnumName(car));
        Show(car);
        // Long enough for the car to settle on its springs and be held.
        Frames(90);
        const auto* controller = Garage().ShownModel()->GetComponentInChildren<CarController>(true);
        ASSERT_NE(controller, nullptr);
        const std::optional<float> lowest = GarageCarPlacement::LowestWheelPoint(*controller);
        ASSERT_TRUE(lowest.has_value()) << "no drawn wheels";
        EXPECT_NEAR(*lowest, top, 0.03f);
    }
}

}  // namespace
