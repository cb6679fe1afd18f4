#pragma once

#include <vector>

#include "core/GameLayers.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collision;
class GameObject;
}  // namespace engine
class CarController;

/// The car's contact bookkeeping: what it touches right now, how long it has
/// lain on its roof (which kills it), and the crash strength of new contacts.
class CarCollisionHandler : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarCollisionHandler>& f);

    /// A roof contact on the layer of carrying surfaces does not count.
    static constexpr int RoofIgnoredLayer = GameLayers::RoofIgnored;
    /// Contacts older than this no longer count as touching.
    static constexpr float TouchMemorySeconds = 0.1f;

    engine::Ref<CarController> car;
    float timeOnTheRoof = 0;
    /// Fixed: roof time that kills.
    float roofTimeLimit = 0.75f;
    std::vector<engine::Ref<engine::GameObject>> touchingObjects;
    float timeSinceLastCollision = 0;
    /// Fixed time of the last step with a roof contact; a roof contact that
    /// comes back within TouchMemorySeconds is the same stay on the roof, not
    /// a new landing on it (a car rocking on its roof loses and regains the
    /// contact from step to step).
    double lastRoofContactTime = -1;

    bool IsTouchingSomething() const { return !touchingObjects.empty(); }
    /// Upside down (its up axis points below -0.5) with no wheel on the ground.
    bool IsLyingOnRoof() const;
    /// Roof contacts of a collision: own collider tagged "roof", the other
    /// not on the ignored layer.
    static int RoofContacts(const engine::Collision& collision);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    /// A hit faster than this (m/s) sounds as a crash.
    static constexpr float CrashSoundSpeed = 30.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    static void PlayCrashSound(const CarController& car, const engine::Collision& collision);
};
