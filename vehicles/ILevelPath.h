#pragma once

#include "engine/math/Vector3.h"

/// The level's path as a car follows it. The level path fills the slot while
/// it lives.
class ILevelPath {
public:
    /// The level path, or none.
    static inline ILevelPath* Instance = nullptr;

    virtual bool IsCurvedLevel() const = 0;
    /// The normal of the vertical plane a straight level runs in; zero until the path is set up.
    virtual engine::Vector3 LevelPlaneNormal() const = 0;
    /// A straight level's unit direction from the start to the goal; zero until the path is set up.
    virtual engine::Vector3 LevelForwardDirection() const = 0;
    virtual engine::Vector3 PutPointToPath(engine::Vector3 position, bool isCheckpoint) = 0;
    /// Progress of a position along the level, 0 at the start and 1 at the goal.
    virtual float GetPercentageOnPath(engine::Vector3 position, bool isPlayer) = 0;

protected:
    ~ILevelPath() = default;
};
