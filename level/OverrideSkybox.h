#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Makes the level's sky scroll at a constant speed instead of with the car.
class OverrideSkybox : public engine::Behaviour {
public:
    static void Describe(engine::Fields<OverrideSkybox>& f);

    float Speed = 1;

protected:
    void Start() override;
    void OnDestroy() override;
};
