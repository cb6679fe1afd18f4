#pragma once

#include "engine/math/Vector3.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
template <class T>
class Fields;
class Transform;
}  // namespace engine

/// A hand-made piece of the endless road: where it joins the road, where the
/// road goes on, the height of the death box under it and its revive point.
class SpecialLevelPartEndless : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SpecialLevelPartEndless>& f);

    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::Transform> EndPoint;
    engine::Ref<engine::Transform> DeathBoxHeight;
    engine::Ref<engine::Transform> newLifeSpawn;

    /// Once when the piece is created.
    virtual void AwakeFunctions() {}
    /// Every frame, after the frame's updates.
    virtual void CheckToRemoveNewLife() {}
    void OnPlayerCarSet();
    /// Moves the piece so that its start lies at `location`.
    void PlaceStartAt(const engine::Vector3& location);

protected:
    void Awake() override { AwakeFunctions(); }
    void Start() override;
    void LateUpdate() override { CheckToRemoveNewLife(); }

    engine::Ref<CarController> playerCar;

private:
    engine::Subscription carSet_;
};
