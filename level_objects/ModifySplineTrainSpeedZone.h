#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"

namespace engine {
class Collider;
template <class T>
class Fields;
}  // namespace engine

/// A trigger that gives the first SplineTrain passing through it a new top
/// speed, once until the next checkpoint revive.
class ModifySplineTrainSpeedZone : public engine::Behaviour {
public:
    static constexpr engine::FieldLimit Limits[] = {{"MaxSpeedKMH", 0, 1000}};
    static void Describe(engine::Fields<ModifySplineTrainSpeedZone>& f);

    float MaxSpeedKMH = 100;
    bool isSpeedModified = false;

    void OnCheckpoint() { isSpeedModified = false; }
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
};
