#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldLimit.h"

namespace engine {

template <class T>
class Fields;
class PhysicsWorld;

/// Pushes the body on its object at every step (force mode): `force` and
/// `torque` in world axes, the relative ones in the body's local axes.
class ConstantForce final : public Component {
public:
    ~ConstantForce() override;
    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr FieldLimit Limits[] = {
        {"force", -1e9, 1e9},
        {"relativeForce", -1e9, 1e9},
        {"torque", -1e9, 1e9},
        {"relativeTorque", -1e9, 1e9},
    };
    static void Describe(Fields<ConstantForce>& f);

    Vector3 force;
    Vector3 relativeForce;
    Vector3 torque;
    Vector3 relativeTorque;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsRecords;
    PhysicsWorld* physics_ = nullptr;  // cleared by the physics world when either goes
    int slot_ = -1;
};

}  // namespace engine
