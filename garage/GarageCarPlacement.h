#pragma once

#include <optional>

namespace engine {
class GameObject;
}
class CarController;

/// Stands a garage car on its spot: the spot is the floor's top, and a car
/// model's origin is its body, so every model is lifted until the lowest
/// point of its wheels touches the spot, whatever its wheel size and ride height.
class GarageCarPlacement {
public:
    /// The lowest world height of the car's visible tyres (the wheel models'
    /// meshes as drawn now); none for a car without drawn wheels.
    static std::optional<float> LowestWheelPoint(const CarController& car);
    /// Moves `model` straight up or down so that point is at `floorY`.
    static void StandOn(engine::GameObject& model, const CarController& car, float floorY);
};
