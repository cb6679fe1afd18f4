#pragma once

#include "core/Helpers.h"
#include "vehicles/CarController.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

/// How the level's zones find the car behind a contacting collider. A
/// collider may pass the car tests with no car behind it (a replay ghost's);
/// a zone that acts on the car then has nothing to act on and skips it.
class LevelObjectCars {
public:
    /// The player's car behind the collider, or none.
    static CarController* PlayerCarBehind(const engine::Collider& collider) {
        return Helpers::IsPlayerCar(collider) ? Helpers::GetCar(collider) : nullptr;
    }
    /// Any car behind the collider, or none.
    static CarController* AnyCarBehind(const engine::Collider& collider) {
        return Helpers::IsAnyCar(collider) ? Helpers::GetCar(collider) : nullptr;
    }
    /// Logs a data error naming the object and the missing part. Returns
    /// false so that a zone's set-up reads `if (!part) return Refuse(...)`.
    static bool Refuse(const engine::GameObject& object, const char* type, const char* missing);
};
