#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class Transform;
}  // namespace engine
class CarController;

/// Feeds the driver's animator how far the driver leans (from the flip
/// controls) and how the body is jolted (from a reference node the car's
/// physics moves). Without authored animation states the figure itself is
/// posed from the lean: it tips back or forward about its seat.
class DriverAnimations final : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DriverAnimations>& f);

    static constexpr const char* LeanParameter = "LeanAmountBackToFront";
    static constexpr const char* BumpXParameter = "BumpForceX";
    static constexpr const char* BumpYParameter = "BumpForceY";
    /// A lean this close to upright snaps to it.
    static constexpr float SnapToZero = 0.02f;

    /// Lean change per second.
    float LeanSpeed = 5;
    /// Degrees the figure tips at full lean (0: leave the pose to the animator).
    float LeanPoseDegrees = 28;
    /// How far the figure moves with the jolt node's swing (0: leave it to the animator).
    float JoltPoseScale = 1;
    /// Whose local position is read as the jolt; none skips the jolt.
    engine::Ref<engine::Transform> physicsReferenceObject;
    engine::Ref<engine::Animator> animator;
    engine::Ref<CarController> car;
    /// -1 (back) to 1 (forward).
    float lean = 0;

    void SetLean(float value);
    void SetXBump(float value);
    void SetYBump(float value);
    /// The car above this driver: walks up to the car's root, then looks below it.
    CarController* GetCar() const;
    /// One frame of lean with the given pedals; the per-frame update feeds it.
    void UpdateLean(bool flipBackward, bool flipForward, float dt);
    /// How far the figure stands tipped from its rest pose, in degrees, negative leaning back.
    float TiltDegrees() const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Quaternion restRotation_ = engine::Quaternion::identity();
    engine::Vector3 restPosition_;
    // The figure's turn at the last tip angle, as worked out and normalised.
    bool turnTaken_ = false;
    float turnDegrees_ = 0;
    engine::Quaternion turn_, normalizedTurn_;
};
