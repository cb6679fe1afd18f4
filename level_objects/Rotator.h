#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Turns its object in its own frame, degrees a second about z, then x, then y.
class Rotator : public engine::Behaviour {
public:
    static void Describe(engine::Fields<Rotator>& f);
    engine::Vector3 rotationValues{0, 0, 0};

protected:
    void Update() override;
};
