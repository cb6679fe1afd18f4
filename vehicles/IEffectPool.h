#pragma once

#include "engine/math/Vector3.h"

/// The shared pool of effect copies, as a car plays its explosions and sparks.
/// The effect pool fills the slot while it is the single instance.
class IEffectPool {
public:
    /// The effect pool, or none.
    static inline IEffectPool* Instance = nullptr;

    virtual void SetExplosion(engine::Vector3 position, float scale) = 0;
    virtual void SetSparks(engine::Vector3 position) = 0;

protected:
    ~IEffectPool() = default;
};
