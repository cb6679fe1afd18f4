#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "vehicles/CarController.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

/// A trigger on a moving object (a platform, a magnet) that carries the car
/// along: either by holding the car's root object as its child (parenting),
/// or, with UseNewImplementation, by moving the car by the zone's own
/// displacement each physics step (following).
class ParentCarZone : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ParentCarZone>& f) {
        f("UseNewImplementation", &ParentCarZone::UseNewImplementation);
    }

    /// How near a zone collider must stay to a parented car (m).
    static constexpr float HoldRadius = 7;
    /// Entries this soon after a release (or, following, after an entry or exit) are ignored (s).
    static constexpr float ReentryTime = 1;

    bool UseNewImplementation = false;

    engine::Ref<CarController> InsideCar;
    double lastIn = 0;
    double forceUnparentTime = -10;
    engine::Vector3 lastPos;

    bool IsCarInside() const { return InsideCar.Get() != nullptr; }
    /// Lets go of the carried car.
    void ForceUnparent();

    // Engine contact calls; public so that a contact can be handed on.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    bool CarIsChild(CarController& car) const;
    bool AnyOwnColliderNear(const engine::Vector3& at);
    void Release(CarController& car);

    engine::Transform* thisTransform = nullptr;
    std::vector<engine::Collider*> _colliders;
    std::vector<engine::Collider*> overlaps_;
};
