#pragma once

#include "engine/math/Vector3.h"

class CarController;

/// The hand-made parts of the endless road (cinematic pieces, special road
/// parts) as the road generator places them. The handler that places them
/// fills the slot while it lives; without one the road has no such parts.
class IEndlessSpecialParts {
public:
    /// The handler of the running endless level, or none.
    static inline IEndlessSpecialParts* Instance = nullptr;

    virtual void SetPlayerCar(CarController* car) = 0;
    /// Parts the car has left far behind go back to their pool.
    virtual void CheckSpecialsToBeRemoved() = 0;
    /// A cinematic piece is due at road x `x`.
    virtual bool TimeForCinematic(float x) = 0;
    /// Places the due cinematic piece at `at`; the offset to where the road goes on.
    virtual engine::Vector3 SpawnCinematicLevelPart(const engine::Vector3& at) = 0;
    /// The piece just placed changes the biome (the road restarts near the origin).
    virtual bool GetChangingBiome() const = 0;
    /// Places a special road part at `at`; the offset to where the road goes on.
    virtual engine::Vector3 SpawnSpecialRoadPart(const engine::Vector3& at) = 0;

protected:
    ~IEndlessSpecialParts() = default;
};
