#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
class Collider;
template <class T>
class Fields;
}  // namespace engine

/// A trigger that plays one sound effect the first time a car enters it in a
/// level load; entered before the run starts, it plays when the run starts.
class PlayFXSound : public engine::Behaviour {
public:
    enum class SoundFX { PlatformSlam = 0, Electricity = 1 };
    static void Describe(engine::Fields<PlayFXSound>& f);

    SoundFX effectType = SoundFX::PlatformSlam;
    bool hasTriggered = false;
    bool delayed = false;

    int TimesPlayed() const { return played_; }
    void OnGameStarted();
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    void Play();
    int played_ = 0;
};
