#pragma once

#include "engine/math/Bounds.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;
class Rigidbody;
class PhysicsWorld;

/// A shape that takes part in contacts. A trigger reports overlaps instead of
/// colliding; a disabled collider takes no part at all. A plain Collider has
/// no shape; the box, sphere, capsule and mesh colliders derive from it.
///
/// The physics reads the fields at every step, so changes take effect at the
/// next step (queries see them from then on too).
class Collider : public Component {
public:
    ~Collider() override;
    static void Describe(Fields<Collider>& f);

    /// The body this collider moves with: the nearest one on its own object or
    /// above it, inactive objects included; none for a static collider.
    Rigidbody* AttachedRigidbody() const;

    /// The world-space box around the collider as the physics last placed it;
    /// empty, at the object's position, while it takes no part.
    Bounds bounds() const;

    /// The shape in local units; none for a plain collider.
    virtual ColliderShape Shape() const { return {}; }
    /// Shape() == shape, without making the shape: the physics asks it of every collider each step.
    virtual bool HasShape(const ColliderShape& shape) const { return Shape() == shape; }

    bool isTrigger = false;
    bool enabled = true;
    /// Friction and bounce; the default surface (friction 0.6, no bounce) when none.
    AssetRef<PhysicMaterial> sharedMaterial;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsRecords;
    PhysicsWorld* physics_ = nullptr;  // cleared by the physics world when either goes
    int slot_ = -1;
};

}  // namespace engine
