#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class GameObject;
class HingeJoint;
}  // namespace engine

/// A hinged piece released when a car (or a train) touches it: it swings
/// about `axisValues` from then on. A revive puts it back with its first axis.
class FreeHingeObject : public engine::Behaviour {
public:
    static void Describe(engine::Fields<FreeHingeObject>& f) {
        f("RemoveThisObject", &FreeHingeObject::RemoveThisObject);
        f("RemoveWithExplosionObject", &FreeHingeObject::RemoveWithExplosionObject);
        f("ShouldShowPlankEffect", &FreeHingeObject::ShouldShowPlankEffect)("axisValues", &FreeHingeObject::axisValues);
        f("AllowTrainActivation", &FreeHingeObject::AllowTrainActivation);
    }

    engine::Ref<engine::GameObject> RemoveThisObject;
    engine::Ref<engine::GameObject> RemoveWithExplosionObject;
    bool ShouldShowPlankEffect = true;
    engine::Vector3 axisValues;
    bool AllowTrainActivation = false;
    bool hasTriggered = false;

    void OnCheckpoint();

    // Engine contact calls; public so that a contact can be handed on.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::HingeJoint> hinge_;
    engine::Vector3 startPos_;
    engine::Quaternion startRot_;
    engine::Vector3 startAxis_;
};
