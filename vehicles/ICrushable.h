#pragma once

#include "engine/math/Vector3.h"

/// A prop that a car's wheels dent when their rays hit its crushable layer.
/// The car finds it among the parents of the hit collider.
class ICrushable {
public:
    virtual void TakeTireDamage(engine::Vector3 position) = 0;

protected:
    ~ICrushable() = default;
};
