#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Transform;
template <class T>
class Fields;
}  // namespace engine

/// A trigger that plays one pooled effect at a marked point when a car, a
/// train or a moving trigger object enters. Entered during the countdown it
/// goes off when the game starts.
class Explosion : public engine::Behaviour {
public:
    static void Describe(engine::Fields<Explosion>& f);

    engine::Ref<engine::Transform> explosionPosition;
    float scaleOfExplosion = 2;
    bool DoNotLaunchOnTrigger = false;
    bool useSparks = false;
    bool useNewExplosion = false;
    bool usePlankExplosion = false;
    bool allowMultipleExplosions = false;
    /// Once exploded it stays so across revives, until ForceResetExplosion.
    bool ignoreCheckpoint = false;
    bool hasExploded = false;
    bool delayedExplosion = false;

    /// Plays the explosion without touching hasExploded (scene wiring).
    void doExplosion();
    void ForceResetExplosion() { hasExploded = false; }
    void OnCheckpoint() { hasExploded = false; }
    void OnGameStarted();

    // Engine contact calls; public so that a contact can be handed on.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    void DoExplosionStuff();
};
