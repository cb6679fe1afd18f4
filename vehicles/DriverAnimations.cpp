#include "vehicles/DriverAnimations.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/SameBits.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/CarController.h"

namespace {
// Hashed once: the animations set these every frame.
const int kLeanId = engine::Animator::StringToHash(DriverAnimations::LeanParameter);
const int kBumpXId = engine::Animator::StringToHash(DriverAnimations::BumpXParameter);
const int kBumpYId = engine::Animator::StringToHash(DriverAnimations::BumpYParameter);
}  // namespace

void DriverAnimations::Describe(engine::Fields<DriverAnimations>& f) {
    f("LeanSpeed", &DriverAnimations::LeanSpeed);
    f("LeanPoseDegrees", &DriverAnimations::LeanPoseDegrees);
    f("JoltPoseScale", &DriverAnimations::JoltPoseScale);
    f("physicsReferenceObject", &DriverAnimations::physicsReferenceObject);
}

void DriverAnimations::Start() {
    animator = GetComponent<engine::Animator>();
    car = GetCar();
    restRotation_ = transform().LocalRotation();
    restPosition_ = transform().LocalPosition();
}

CarController* DriverAnimations::GetCar() const {
    engine::Transform* t = &const_cast<DriverAnimations*>(this)->transform();
    while (t->Parent() && !t->gameObject().CompareTag("carmain")) t = t->Parent();
    return t->gameObject().GetComponentInChildren<CarController>();
}

void DriverAnimations::UpdateLean(bool flipBackward, bool flipForward, float dt) {
    const float step = LeanSpeed * dt;
    if (flipBackward) {
        lean -= step;
    } else if (flipForward) {
        lean += step;
    } else {
        lean = lean > 0 ? std::max(0.0f, lean - step) : std::min(0.0f, lean + step);
        if (std::fabs(lean) < SnapToZero) lean = 0;
    }
    lean = std::clamp(lean, -1.0f, 1.0f);
    SetLean(lean);
}

void DriverAnimations::Update() {
    CarController* c = car.Get();
    if (!c) return;
    UpdateLean(c->IsFlipBackwardDown(), c->IsFlipForwardDown(), engine::Time::DeltaTime());
    if (engine::Transform* reference = physicsReferenceObject.Get()) {
        const engine::Vector3 p = reference->LocalPosition();
        if (engine::Animator* a = animator.Get()) {
            a->SetFloat(kBumpXId, p.z);
            a->SetFloat(kBumpYId, p.y);
        }
        if (JoltPoseScale != 0) {
            const engine::Vector3 pose = restPosition_ + engine::Vector3(0, p.y, p.z) * JoltPoseScale;
            // A pose the figure holds already is not written again, so that its subtree is not marked
            // moved every frame (an upright, unjolted driver holds still most of a race).
            if (!engine::SameBits(pose, transform().LocalPosition())) transform().SetLocalPosition(pose);
        }
    }
    // Leaning back tips the head toward the tail (negative pitch about x).
    if (LeanPoseDegrees != 0) {
        // The turn of a tip angle is worked out once while the angle holds (a driver holds a lean
        // for most of a race).
        const float degrees = lean * LeanPoseDegrees;
        if (!turnTaken_ || !engine::SameBits(degrees, turnDegrees_)) {
            turnDegrees_ = degrees;
            turn_ = restRotation_ * engine::Quaternion::Euler(degrees, 0, 0);
            normalizedTurn_ = engine::Quaternion::Normalize(turn_);
            turnTaken_ = true;
        }
        // Compared as the transform keeps it (normalised); written as before.
        if (!engine::SameBits(normalizedTurn_, transform().LocalRotation())) transform().SetLocalRotation(turn_);
    }
}

float DriverAnimations::TiltDegrees() const {
    const float angle = engine::Quaternion::Angle(restRotation_, transform().LocalRotation());
    return lean < 0 ? -angle : angle;
}

void DriverAnimations::SetLean(float value) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(kLeanId, value);
}

void DriverAnimations::SetXBump(float value) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(kBumpXId, value);
}

void DriverAnimations::SetYBump(float value) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(kBumpYId, value);
}
