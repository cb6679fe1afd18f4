#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
class Collider;
}

/// Brakes an entering car to a speed (a share of its entry speed, or a
/// fixed one), at once or over SlowDownTime, and caps its top speed at that
/// speed while it is inside. Each car in the zone is followed on its own.
class SlowDownZone : public engine::Behaviour {
public:
    enum class SlowDownType { Percentage = 0, ClampSpeed = 1 };

    static void Describe(engine::Fields<SlowDownZone>& f) {
        f("Type", &SlowDownZone::Type);
        f("SlowDownTime", &SlowDownZone::SlowDownTime);
        f("Percentage", &SlowDownZone::Percentage);
        f("ClampMaxSpeedKMH", &SlowDownZone::ClampMaxSpeedKMH);
        f("CanActivateOnlyOncePerCP", &SlowDownZone::CanActivateOnlyOncePerCP);
    }

    SlowDownType Type = SlowDownType::Percentage;
    /// Braking time in seconds; 0 brakes at once.
    float SlowDownTime = 0;
    float Percentage = 0.5f;
    float ClampMaxSpeedKMH = 50;
    bool CanActivateOnlyOncePerCP = false;

    bool activatedThisCp = false;

    /// One car the zone acts on.
    struct CarInZone {
        engine::Ref<CarController> car;
        int colliders = 0;  ///< the car's colliders inside the trigger
        bool isInside = false;
        bool isSlowing = false;
        float timer = 0;
        float startSpeed = 0;   ///< m/s at the entry
        float targetSpeed = 0;  ///< m/s
    };

    /// The zone's record of the car; null when it does not follow it.
    const CarInZone* Find(const CarController* car) const;
    bool IsInside(const CarController* car) const;
    /// The car leaves: its cap is released; braking in progress goes on to its end.
    void StopSlowing(CarController* car);
    void OnCheckpoint();

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    CarInZone* Slot(CarController* car);
    void Begin(CarInZone& entry, CarController& car);

    engine::Ref<engine::Collider> ownCollider_;
    std::vector<CarInZone> cars_;
};
