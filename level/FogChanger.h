#pragma once

#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// A fog bank: while the car is inside, the fog fades to the zone's colour
/// and range, and back to the fog found on first entry when it leaves. The
/// camera's background only changes once a fade is over.
class FogChanger : public engine::Behaviour {
public:
    static void Describe(engine::Fields<FogChanger>& f);

    static constexpr const char* kCarTag = "car";

    engine::Color fogColor{0, 0, 0, 0};
    float startDistance = 1;
    float endDistance = 200;
    float transitionTimeInSeconds = 1;
    engine::Ease Easing = engine::Ease::InQuad;
    bool inTransitionImmediate = false;

    engine::Color originalFogColor;
    float originalFogStartDistance = 0;
    float originalFogEndDistance = 0;
    bool startedTransitionToFog = false;
    bool startedTransitionToOriginal = false;
    float timeSinceStarted = 0;
    bool alreadyInFog = false;
    bool alreadyClear = false;
    bool hasOriginalBeenInitialized = false;
    bool fogHasBeenChanged = false;

    void SetTheOldFogValues();
    void setTheNewParameters();
    void resetTheOriginalParameters();
    /// The car came in / went out (the trigger calls reach these).
    void CarEntered();
    void CarLeft();
    /// A revive puts the fog found on entry back at once.
    void OnCheckpoint();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Blend(const engine::Color& fromColor, float fromStart, float fromEnd, const engine::Color& toColor,
               float toStart, float toEnd, float e) const;
};
