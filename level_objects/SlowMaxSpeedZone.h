#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
class Collider;
}

/// Caps the top speed of every car while it is inside (a speed-limit
/// stretch). A car is let go when the last of its colliders leaves.
class SlowMaxSpeedZone : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SlowMaxSpeedZone>& f) {
        f("ClampMaxSpeedKMH", &SlowMaxSpeedZone::ClampMaxSpeedKMH);
    }

    float ClampMaxSpeedKMH = 50;

    /// The car's colliders inside; 0 for a car that is not.
    int CollidersInside(const CarController* car) const;
    bool IsInside(const CarController* car) const { return CollidersInside(car) > 0; }
    /// Releases every car's cap.
    void StopSlowing();
    void OnCheckpoint() { StopSlowing(); }

protected:
    void Awake() override { cars_.reserve(4); }
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    struct CarInZone {
        engine::Ref<CarController> car;
        int colliders = 0;
    };
    std::vector<CarInZone> cars_;
};
