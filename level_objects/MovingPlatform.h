#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Ease.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "vehicles/CarController.h"
namespace engine {
class AudioSource;
class Collider;
class DataIssues;
class Transform;
}  // namespace engine

/// Moves one platform (the single fields) or several (the arrays) between a
/// start pose and an end pose, or spins a platform without an end marker one
/// turn per period. Started by a car or a "movetrigger" object entering its
/// trigger, at every initialisation with StartImmediately, or by
/// TriggerManually; travels once, back when the car leaves, or loops. At the
/// end of a forward travel it pushes the car its carrying zone holds.
class MovingPlatform : public engine::Behaviour {
public:
    using ClipRef = engine::AssetRef<engine::AudioClip>;

    static constexpr engine::FieldLimit Limits[] = {
        {"TimePeriod", 0, 1e5},          {"TimePeriodArray", 0, 1e5},          {"DelayedStartTimeArray", 0, 1e5},
        {"ForceAfterFinish", -1e6, 1e6}, {"ForceAfterFinishArray", -1e6, 1e6}, {"Volume", 0, 10},
        {"MaxDistance", 0, 1e5}};
    static void Describe(engine::Fields<MovingPlatform>& f);
    /// A platform is given by the single fields or by the arrays, never both,
    /// and every per-platform array used has an entry for each platform.
    static void CheckData(const MovingPlatform& self, engine::DataIssues& issues);

    engine::Ref<engine::Transform> StartTransform;
    engine::Ref<engine::Transform> EndTransform;
    engine::Ref<engine::Transform> ForceDirectionTransform;
    std::vector<engine::Ref<engine::Transform>> StartTransformArray;
    std::vector<engine::Ref<engine::Transform>> EndTransformArray;
    std::vector<engine::Ref<engine::Transform>> ForceDirectionTransformArray;
    std::vector<float> OffsetArray;
    std::vector<float> DelayedStartTimeArray;
    std::vector<float> TimePeriodArray;
    std::vector<float> ForceAfterFinishArray;
    bool IsLooping = false;
    bool IsLoopingFromBeginning = false;
    bool ReverseAfterExiting = false;
    bool StartImmediately = false;
    float TimePeriod = 0;
    float ForceAfterFinish = 0;
    std::vector<engine::Vector3> RotatingAxis;
    bool ShouldEaseRotation = false;
    engine::Ease Easing = engine::Ease::InQuad;
    engine::Ease EasingBackward = engine::Ease::InQuad;
    ClipRef StartClip;
    ClipRef EndClip;
    ClipRef MovingClip;
    std::vector<ClipRef> EndClips;
    float Volume = 1;
    float MaxDistance = 50;
    bool RandomOffset = false;
    bool CancelUpdateIfNotTriggered = false;
    float Offset01 = 0;

    // State (read by tests and the endless pieces).
    std::vector<engine::Vector3> origPositions, targetPositions;
    std::vector<engine::Quaternion> origRotations, targetRotations;
    std::vector<engine::Ref<engine::Transform>> platformTransforms;
    std::vector<engine::Ref<engine::Transform>> forceDirections;
    std::vector<float> forceArray;
    bool shouldGiveForce = false;
    bool isUsingCustomTimes = false;
    bool useStatusArray = false;
    float status01 = 0;
    bool isReversing = false;
    bool isRotating = false;
    bool isAnimating = false;
    std::vector<float> status01Array;
    std::vector<char> isReversingArray, isAnimatingArray, isRotatingArray;
    float timer = 0;
    std::vector<float> timeDelay;
    bool isTriggered = false;
    bool isIn = false;
    bool delayedTrigger = false;
    bool delayedEnter = false;
    bool delayedExit = false;
    double lastTime = -1e9;
    float tooSoonTime = 1;
    bool sfxStarted = false;
    bool sfxEnded = false;
    engine::Ref<engine::AudioSource> clipSource;
    engine::Ref<engine::AudioSource> loopSource;

    /// Starts as an entering car does, without the occupancy test.
    void TriggerManually();
    /// Every platform back to rest at its start pose (as a checkpoint revive).
    void ResetToStart();
    /// Starts a forward travel with the start sound (scene wiring).
    void StartMoving();
    bool AreStartValuesSet() const { return areStartValueSet; }
    /// Waits for the end of the frame, then pushes the car along the direction's forward axis.
    engine::Routine GiveForceRoutine(engine::Ref<CarController> car, float forceAmount,
                                     engine::Ref<engine::Transform> forceDirection);
    void OnCheckpoint();
    void OnGameStarted();
    /// The number of platforms.
    int SlotCount() const { return static_cast<int>(platformTransforms.size()); }

    // Engine contact calls; public so that a contact can be handed on.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool Accepts(const engine::Collider& other) const;
    bool IsTooSoon();
    void RequestStart();
    /// Sets the component running in a direction; the per-slot platforms follow.
    void Run(bool reverse);
    void InitializeValues();
    void StepStatuses(float dt);
    /// One step of a travel; returns true when it arrived at an end and stopped.
    bool UpdateStatusParameter(float& s, bool& reversing, bool& running, bool spinning, float period, float force,
                               engine::Transform* direction, float dt);
    void PlacePlatforms();
    void PlayStartSound();
    void PlayEndSound(int index);
    void GiveForce(float force, engine::Transform* direction);
    engine::Routine ReleaseNextFrame(engine::Ref<class ParentCarZone> zone);
    static bool SamePose(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Quaternion& r0,
                         const engine::Quaternion& r1);

    bool areStartValueSet = false;
};
