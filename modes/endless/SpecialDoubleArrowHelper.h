#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class SpecialHelperArrows;
namespace engine {
template <class T>
class Fields;
class BoxCollider;
class Collider;
}  // namespace engine

/// A trigger on one road of a fork: the car taking it hides the other road's arrows, once.
class SpecialDoubleArrowHelper : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SpecialDoubleArrowHelper>& f);

    engine::Ref<SpecialHelperArrows> manager;
    bool alternative = false;
    engine::Ref<engine::BoxCollider> boxCollider;
    bool AlreadyTriggered = false;

    void ResetHelper();
    /// The player car went through.
    void Triggered();

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
