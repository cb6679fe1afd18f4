/*
 * Holds a rigid body up on spring rays and pushes it along its forward so that its speed climbs a
 * time-to-speed curve. In each physics step FixedUpdate first casts both wheels of every axle,
 * which adds the spring forces and leaves ground contact, compression and spin in the axle's
 * WheelData. Only then does it choose between air control, slowing down and engine push, since the
 * choice depends on that contact. Update runs per frame and reads the same wheel state to place
 * the tyre models. It also sets gravity, which holds for the whole physics world and not just for
 * this car.
 */
#include "vehicles/ArcadeCarController.h"

#include <algorithm>
#include <cmath>

#include "core/DebugLogger.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "vehicles/InputController.h"

using engine::Vector3;

namespace {
/// Side rays sit this far either side of the centre ray, along the wheel's left.
constexpr float kSideRay = 0.085f;
/// Surfaces steeper than this (the normal's vertical part below it) hold no wheel.
constexpr float kMinGroundNormalY = 0.6f;
}  // namespace

// TouchPoint, VisualRotationRad and compressionPrev are left out: CastWheel works them out while
// the car runs.
void ArcadeCarController::WheelData::Describe(engine::Fields<WheelData>& f) {
    f("IsOnGround", &WheelData::IsOnGround);
    f("compression", &WheelData::compression);
    f("debugText", &WheelData::debugText);
}

void ArcadeCarController::Axle::Describe(engine::Fields<Axle>& f) {
    f("debugName", &Axle::debugName);
    f("debugColor", &Axle::debugColor);
    f("width", &Axle::width);
    f("offset", &Axle::offset);
    f("steerAngle", &Axle::steerAngle);
    f("radius", &Axle::radius);
    f("laterialFriction", &Axle::laterialFriction);
    f("rollingFriction", &Axle::rollingFriction);
    f("brakeForceMag", &Axle::brakeForceMag);
    f("stiffness", &Axle::stiffness);
    f("damping", &Axle::damping);
    f("lengthRelaxed", &Axle::lengthRelaxed);
    f("visualScale", &Axle::visualScale);
    f("wheelVisualLeft", &Axle::wheelVisualLeft);
    f("wheelVisualRight", &Axle::wheelVisualRight);
    f("isPowered", &Axle::isPowered);
}

void ArcadeCarController::Describe(engine::Fields<ArcadeCarController>& f) {
    using C = ArcadeCarController;
    f("axles", &C::axles);
    f("CenterOfMass", &C::CenterOfMass);
    f("accelerationCurve", &C::accelerationCurve);
    f("accelerationCurveReverse", &C::accelerationCurveReverse);
    f("reverseEvaluationAccuracy", &C::reverseEvaluationAccuracy);
    f("UpHillFactor", &C::UpHillFactor);
    f("downForceCurve", &C::downForceCurve);
    f("downForce", &C::downForce);
    f("MaxAngularVelocity", &C::MaxAngularVelocity);
    f("AngularVelocityChangingSpeed", &C::AngularVelocityChangingSpeed);
    f("DEBUG_GRAVITY", &C::DEBUG_GRAVITY);
    f("debugDraw", &C::debugDraw);
}

engine::Rigidbody* ArcadeCarController::Body() const { return GetComponent<engine::Rigidbody>(); }

bool ArcadeCarController::IsGasDown() const { return InputController::IsGasDown(); }
bool ArcadeCarController::IsBrakeDown() const { return InputController::IsBrakeDown(); }

void ArcadeCarController::Start() {
    // The marker's local position is relative to its own parent, so it must be a direct child of
    // the body's object to mean the spot where it stands. Without a marker the body keeps the
    // centre it has.
    if (engine::Rigidbody* rb = Body(); rb && CenterOfMass) rb->SetCenterOfMass(CenterOfMass->LocalPosition());
}

Vector3 ArcadeCarController::AttachPoint(const Axle& axle, bool left) const {
    const engine::Transform& t = const_cast<ArcadeCarController*>(this)->transform();
    const float side = (left ? -0.5f : 0.5f) * axle.width;
    return t.TransformPoint(Vector3(side, axle.offset.y, axle.offset.x));
}

void ArcadeCarController::Update() {
    if (DebugLogger::Instance) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Q)) engine::World::Current().Scenes().LoadSceneAsync(0);
        if (engine::Input::GetKeyDown(engine::KeyCode::Space))
            transform().SetPosition(transform().Position() + Vector3::up() * 20.0f);
    }
    for (Axle& axle : axles) {
        PlaceTyre(axle, axle.wheelDataL, axle.wheelVisualLeft.Get(), AttachPoint(axle, true), true);
        PlaceTyre(axle, axle.wheelDataR, axle.wheelVisualRight.Get(), AttachPoint(axle, false), false);
    }
    // Written only when the value changes, so a gravity set elsewhere stays until DEBUG_GRAVITY is
    // next edited.
    if (DEBUG_GRAVITY != appliedGravity_) {
        appliedGravity_ = DEBUG_GRAVITY;
        engine::Physics::SetGravity(Vector3(0, DEBUG_GRAVITY, 0));
    }
}

void ArcadeCarController::PlaceTyre(const Axle& axle, const WheelData& wheel, engine::Transform* visual,
                                    const Vector3& attach, bool left) {
    if (!visual) return;
    const Vector3 down = transform().Up() * -1.0f;
    // At compression 0 the tyre hangs the full lengthRelaxed below its attach point, at 1 it sits
    // on it. With 0.55 and compression 0.4 it hangs 0.33 below.
    visual->SetPosition(attach + down * (axle.lengthRelaxed * (1 - wheel.compression)));
    // The left tyre is turned half a circle about the vertical, which flips its axle, so its spin
    // takes the opposite sign.
    const float spin = wheel.VisualRotationRad * engine::Mathf::Rad2Deg * (left ? -1.0f : 1.0f);
    visual->SetRotation(transform().Rotation() * engine::Quaternion::Euler(spin, left ? 180.0f : 0.0f, 0));
    visual->SetLocalScale(Vector3::one() * (axle.radius * axle.visualScale));
}

// Needs a body, which FixedUpdate has checked: against a null one, static ground without a
// rigidbody would compare equal below and be skipped.
void ArcadeCarController::CastWheel(Axle& axle, WheelData& wheel, const Vector3& attach, float dt) {
    engine::Rigidbody* rb = Body();
    const Vector3 down = transform().Up() * -1.0f;
    const Vector3 left = transform().Right() * -1.0f;
    const float length = axle.lengthRelaxed + axle.radius;
    int hits = 0;
    engine::RaycastHit centre;
    for (const float side : {0.0f, kSideRay, -kSideRay}) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(attach + left * side, down, hit, length, engine::Physics::DefaultRaycastLayers,
                                      engine::QueryTriggerInteraction::Ignore))
            continue;
        // A ray stopped by the car itself or by a steep face counts as a miss; nothing looks
        // further along it.
        if (hit.rigidbody.Get() == rb || hit.normal.y < kMinGroundNormalY) continue;
        ++hits;
        if (side == 0.0f) centre = hit;
    }
    wheel.compressionPrev = wheel.compression;
    // All three rays must land, so a wheel half over an edge carries nothing.
    wheel.IsOnGround = hits == 3;
    if (!wheel.IsOnGround) {
        // In the air the spring eases out by 1 per second instead of snapping open, so the damping
        // rate at landing starts from what is left.
        wheel.compression = std::max(0.0f, wheel.compression - dt);
        wheel.debugText = "-";
        return;
    }
    wheel.TouchPoint = centre;
    // Distance runs from radius (fully pressed) to radius plus lengthRelaxed (slack). With radius
    // 0.3 and lengthRelaxed 0.55, a hit at 0.63 gives 1 - 0.33 / 0.55 = 0.4, a spring part of 3400
    // at stiffness 8500.
    wheel.compression = 1 - std::clamp((centre.distance - axle.radius) / axle.lengthRelaxed, 0.0f, 1.0f);
    const float rate = dt > 0 ? (wheel.compression - wheel.compressionPrev) / dt : 0.0f;
    const float cosine = std::fabs(Vector3::Dot(down, centre.normal));
    const float force = (wheel.compression * axle.stiffness + rate * axle.damping) * cosine;
    if (rb) rb->AddForceAtPosition(down * -force, centre.point);
    wheel.debugText = std::to_string(wheel.compression).substr(0, 4);
    // The tyre turns with the ground under it, unless the brake holds it.
    if (rb && !IsBrakeDown()) {
        const float along = Vector3::Dot(rb->GetPointVelocity(centre.point), transform().Forward());
        wheel.VisualRotationRad += along / std::max(axle.radius, 0.01f) * dt;
    }
}

// The curve must rise over its span, or the halving can settle on the wrong side. A value outside
// the curve's range ends up at the nearer end of the span.
float ArcadeCarController::GetAccelerationCurveReverse(const engine::AnimationCurve& curve, float value, int steps) {
    const auto& keys = curve.keys();
    if (keys.empty()) return 0;
    float lo = keys.front().time, hi = keys.back().time;
    for (int i = 0; i < steps; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (curve.Evaluate(mid) < value) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) * 0.5f;
}

float ArcadeCarController::EnginePush(const engine::AnimationCurve& curve, float speedKmh, float dt) const {
    const auto& keys = curve.keys();
    // The last key's value is the top speed; from there on the engine gives nothing.
    if (keys.empty() || speedKmh >= keys.back().value) return 0;
    const float t = GetAccelerationCurveReverse(curve, speedKmh, reverseEvaluationAccuracy);
    // On a straight curve from 0 to 100 km/h in 5 s, 50 km/h lies at 2.5 s; a step of 0.02 s later
    // it reads 50.4, so the push is 0.4 / 3.6 = 0.11 m/s.
    return std::max(curve.Evaluate(t + dt) - speedKmh, 0.0f) / 3.6f;
}

void ArcadeCarController::FixedUpdate() {
    engine::Rigidbody* rb = Body();
    if (!rb) return;
    const float dt = engine::Time::FixedDeltaTime();
    bool anyGround = false;
    for (Axle& axle : axles) {
        CastWheel(axle, axle.wheelDataL, AttachPoint(axle, true), dt);
        CastWheel(axle, axle.wheelDataR, AttachPoint(axle, false), dt);
        anyGround = anyGround || axle.wheelDataL.IsOnGround || axle.wheelDataR.IsOnGround;
    }
    if (!anyGround) {
        // Air control about world right.
        const float axis = engine::Input::GetAxis("Horizontal");
        if (std::fabs(axis) >= 0.1f) {
            Vector3 w = rb->AngularVelocity();
            const float target = (axis > 0 ? 1.0f : -1.0f) * MaxAngularVelocity;
            const float step = AngularVelocityChangingSpeed * dt;
            // Steps toward the target without overshooting: at speed 2 and a 0.02 s step, w.x
            // moves 0.04 per step.
            w.x = std::fabs(target - w.x) <= step ? target : w.x + (target > w.x ? step : -step);
            rb->SetAngularVelocity(w);
        }
        return;
    }
    const Vector3 forward = transform().Forward();
    const float speed = Vector3::Dot(rb->Velocity(), forward);
    const bool gas = IsGasDown(), brake = IsBrakeDown();
    if (!gas && !brake) return;
    // Also holds with both pedals down: above 3 m/s forward the brake wins, below that the gas
    // does.
    if ((gas && speed < -3) || (brake && speed > 3)) {
        rb->SetVelocity(rb->Velocity() * 0.94f);  // going the wrong way: it slows first
        return;
    }
    // Reverse uses the same calculation mirrored: the backward speed goes in as a positive number
    // and the push comes out negative.
    const float push = gas ? EnginePush(accelerationCurve, speed * 3.6f, dt)
                           : -EnginePush(accelerationCurveReverse, -speed * 3.6f, dt);
    // Up-slopes get an extra push, in proportion to how far the nose points up.
    const float slope = std::max(forward.y, 0.0f);
    // Dividing by dt turns the wanted speed change into a force that yields it within one step.
    // With UpHillFactor 2, a forward.y of 0.1 makes it 1.2 times as strong.
    rb->AddForce(forward * (rb->mass * push / dt * (1 + UpHillFactor * slope)));
}
