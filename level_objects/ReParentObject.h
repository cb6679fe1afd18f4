#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class GameObject;
template <class T>
class Fields;
}  // namespace engine

/// A trigger that, when a car enters, shows an object and hangs it under another, keeping where it is.
class ReParentObject : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ReParentObject>& f);

    engine::Ref<engine::GameObject> newParent;
    engine::Ref<engine::GameObject> theChild;

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
};
