#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

/// Jumps an object to another object's position when a car enters. The
/// moved object stays where it is after a revive.
class QuickTransformPosition : public engine::Behaviour {
public:
    static void Describe(engine::Fields<QuickTransformPosition>& f) {
        f("objectToMove", &QuickTransformPosition::objectToMove);
        f("newPositionObject", &QuickTransformPosition::newPositionObject);
    }

    engine::Ref<engine::GameObject> objectToMove;
    engine::Ref<engine::GameObject> newPositionObject;

    void OnCheckpoint() {}

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
