#pragma once

#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Rigidbody;
class Transform;
}  // namespace engine

/// A second car model kept beside the real one: axles of ray-cast springs
/// and a push that follows speed curves. Nothing in the game uses it; its
/// debug keys (Q reloads the first scene, Space lifts the car 20 m) work
/// only with the developer tools.
class ArcadeCarController final : public engine::Behaviour {
public:
    struct WheelData {
        static void Describe(engine::Fields<WheelData>& f);
        bool IsOnGround = false;
        engine::RaycastHit TouchPoint;
        float yawRad = 0;
        float VisualRotationRad = 0;
        float compression = 0;
        float compressionPrev = 0;
        std::string debugText = "-";
    };
    struct Axle {
        static void Describe(engine::Fields<Axle>& f);
        std::string debugName;
        engine::Color debugColor = engine::Color::white();
        float width = 0.4f;
        /// Forward and height offset of the axle.
        engine::Vector2 offset;
        float steerAngle = 0;
        float radius = 0.3f;
        float laterialFriction = 0.1f;
        float rollingFriction = 0.01f;
        float brakeForceMag = 4;
        float stiffness = 8500;
        float damping = 3000;
        float lengthRelaxed = 0.55f;
        float visualScale = 0.03270531f;
        engine::Ref<engine::Transform> wheelVisualLeft, wheelVisualRight;
        bool isPowered = false;
        WheelData wheelDataL, wheelDataR;
    };

    static void Describe(engine::Fields<ArcadeCarController>& f);

    std::vector<Axle> axles = std::vector<Axle>(2);
    engine::Ref<engine::Transform> CenterOfMass;
    /// Time to km/h.
    engine::AnimationCurve accelerationCurve = engine::AnimationCurve::Linear(0, 0, 5, 100);
    engine::AnimationCurve accelerationCurveReverse = engine::AnimationCurve::Linear(0, 0, 5, 20);
    int reverseEvaluationAccuracy = 25;
    float UpHillFactor = 2;
    engine::AnimationCurve downForceCurve = engine::AnimationCurve::Linear(0, 0, 200, 100);
    float downForce = 5;
    float MaxAngularVelocity = 3;
    float AngularVelocityChangingSpeed = 2;
    float DEBUG_GRAVITY = -9.81f;
    bool debugDraw = true;

    /// The time at which `curve` reaches `value`, by bisection over its keys' span.
    static float GetAccelerationCurveReverse(const engine::AnimationCurve& curve, float value, int steps);
    /// The push (mass ignored, m/s per step) along forward toward the curve's next speed.
    float EnginePush(const engine::AnimationCurve& curve, float speedKmh, float dt) const;

    bool IsGasDown() const;
    bool IsBrakeDown() const;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void CastWheel(Axle& axle, WheelData& wheel, const engine::Vector3& attach, float dt);
    void PlaceTyre(const Axle& axle, const WheelData& wheel, engine::Transform* visual, const engine::Vector3& attach,
                   bool left);
    engine::Vector3 AttachPoint(const Axle& axle, bool left) const;
    engine::Rigidbody* Body() const;

    float appliedGravity_ = 0;
};
