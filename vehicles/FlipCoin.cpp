/*
 * A launch resets the age and shows the object, and Update animates it until Duration runs out. A
 * negative age_ means idle.
 */
#include "vehicles/FlipCoin.h"

#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void FlipCoin::Describe(engine::Fields<FlipCoin>& f) {
    f("RiseHeight", &FlipCoin::RiseHeight);
    f("Duration", &FlipCoin::Duration);
    f("SpinDegreesPerSecond", &FlipCoin::SpinDegreesPerSecond);
}

void FlipCoin::TriggerFromOutside() {
    // Taken only when idle: in mid-flight the current scale is already shrunk and would become the
    // new full size.
    if (age_ < 0) scale_ = transform().LocalScale();
    ++launches_;
    age_ = 0;
    transform().SetLocalPosition(engine::Vector3::zero());
    transform().SetLocalScale(scale_);
    gameObject().SetActive(true);
}

void FlipCoin::Update() {
    if (age_ < 0) return;
    age_ += engine::Time::DeltaTime();
    const float t = Duration > 0 ? age_ / Duration : 1.0f;
    if (t >= 1) {
        age_ = -1;
        transform().SetLocalScale(scale_);
        gameObject().SetActive(false);
        return;
    }
    // Eases out: with height 2, halfway through gives y = 1.5 and a scale of 0.875.
    transform().SetLocalPosition({0, RiseHeight * t * (2 - t), 0});
    transform().SetLocalRotation(engine::Quaternion::Euler(0, age_ * SpinDegreesPerSecond, 0));
    transform().SetLocalScale(scale_ * (1 - 0.5f * t * t));
}
