#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class CarController;

/// One tile of the endless backdrop, `StartPoint` to `EndPoint` in x. It is
/// free to be moved on once the car has been over it and then gone 300
/// units beyond it (a new tile counts as one the car has been over).
class BackgroundPart : public engine::Behaviour {
public:
    static void Describe(engine::Fields<BackgroundPart>& f);

    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::Transform> EndPoint;
    bool canBeMoved = false;
    bool entered = true;
    engine::Ref<CarController> playerCar;

    void ResetBackground() { canBeMoved = false; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
};
