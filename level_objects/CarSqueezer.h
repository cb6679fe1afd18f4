#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CarController;
class TouchingObjectsTracker;
namespace engine {
class Animator;
class Collider;
class Transform;
template <class T>
class Fields;
}  // namespace engine

/// Two jaws driven by an animation. A living car entering the trigger closes
/// them; once both jaws have touched the player's car it dies squeezed and a
/// flattened, dented copy of its body stays between the jaws.
class CarSqueezer : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarSqueezer>& f);

    float VisualDamageAmount = 0.5f;
    engine::Vector3 SqueezedScale{1.2f, 1.5f, 0.5f};
    std::vector<engine::Ref<TouchingObjectsTracker>> Squeezers;
    bool canTriggerMultipleTimes = false;
    std::string theAnimationName;

    engine::Ref<engine::Animator> theAnimator;
    bool isSqueezing = false;
    bool hasScaled = false;
    bool touch0 = false;
    bool touch1 = false;
    /// The last car that entered the trigger.
    engine::Ref<CarController> car;
    /// The car the jaws closed on, once crushed.
    engine::Ref<CarController> crushedCar;
    engine::Ref<engine::Transform> carModel;

    /// Closes the jaws (scene wiring).
    void StartSqueezing();
    void OnFirstSqueezeDone();
    void OnSqueezingDone();
    bool AnimatorIsPlaying() const;
    void OnCheckpoint();
    /// Two set jaws: a squeezer without them cannot crush.
    bool HasJaws() const;

    // Engine contact calls; public so that a contact can be handed on.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr float RearmTime = 1;
    void Play();
    void StopPlayback();
    void Crush(CarController& victim);
    bool rearming_ = false;
    float rearmTimer_ = 0;
    CarController* jawCar_[2] = {nullptr, nullptr};
};
