/*
 * Each physics step turns the change in the body's velocity into an acceleration, moves it into
 * the parent's axes and feeds it to a damped spring. Start must record the rest position first,
 * because each step writes the node as rest plus offset.
 */
#include "vehicles/DriverJolt.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void DriverJolt::Describe(engine::Fields<DriverJolt>& f) {
    f("Stiffness", &DriverJolt::Stiffness);
    f("Damping", &DriverJolt::Damping);
    f("Response", &DriverJolt::Response);
    f("MaxSwing", &DriverJolt::MaxSwing);
}

void DriverJolt::Start() {
    rest_ = transform().LocalPosition();
    body = gameObject().GetComponentInParent<engine::Rigidbody>();
}

void DriverJolt::FixedUpdate() {
    engine::Rigidbody* rb = body.Get();
    engine::Transform* parent = transform().Parent();
    if (!rb || !parent) return;
    const float dt = engine::Time::FixedDeltaTime();
    const engine::Vector3 v = rb->Velocity();
    // Without an earlier velocity there is nothing to compare with, so the first step only records
    // one.
    if (!started_ || dt <= 0) {
        started_ = true;
        lastVelocity_ = v;
        return;
    }
    const engine::Vector3 world = (v - lastVelocity_) / dt;
    lastVelocity_ = v;
    StepSpring(parent->InverseTransformDirection(world), dt);
}

// Under a steady acceleration the offset settles at minus Response times it: 5 m/s² gives -0.1 m
// with the default values.
void DriverJolt::StepSpring(const engine::Vector3& acceleration, float dt) {
    // The node lags the body: it is pushed against the body's acceleration.
    const engine::Vector3 force = offset_ * -Stiffness - speed_ * Damping - acceleration * (Response * Stiffness);
    speed_ = speed_ + force * dt;
    offset_ = offset_ + speed_ * dt;
    offset_ = {std::clamp(offset_.x, -MaxSwing, MaxSwing), std::clamp(offset_.y, -MaxSwing, MaxSwing),
               std::clamp(offset_.z, -MaxSwing, MaxSwing)};
    transform().SetLocalPosition(rest_ + offset_);
}
