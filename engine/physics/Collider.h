#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

    /// A copy of the bytes of the fields Shape() is made of, for the physics to tell cheaply whether
    /// they changed; room for the largest (a box's centre and size, a capsule's four fields).
    using ShapeFieldBytes = std::array<std::byte, 24>;
    /// Copies those bytes; false (nothing copied) for a collider whose fields are not kept together.
    bool CopyShapeFields(ShapeFieldBytes& out) const;
    /// Whether those bytes are the ones copied; false for a collider whose fields are not kept together.
    /// Inline: the physics asks it of every collider each step.
    bool ShapeFieldsAre(const ShapeFieldBytes& copy) const {
        const std::byte* fields = reinterpret_cast<const std::byte*>(this) + shapeFieldsAt_;
        // The two sizes there are, each compared with a fixed length (no library call).
        if (shapeFieldsBytes_ == 24) return std::memcmp(fields, copy.data(), 24) == 0;
        if (shapeFieldsBytes_ == 16) return std::memcmp(fields, copy.data(), 16) == 0;
        return shapeFieldsBytes_ != 0 && std::memcmp(fields, copy.data(), shapeFieldsBytes_) == 0;
    }

    bool isTrigger = false;
    bool enabled = true;
    /// Friction and bounce; the default surface (friction 0.6, no bounce) when none.
    AssetRef<PhysicMaterial> sharedMaterial;

protected:
    /// Names the fields Shape() is made of: `bytes` of them from `first` on, within this object.
    void KeepShapeFields(const void* first, std::size_t bytes);
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsRecords;
    PhysicsWorld* physics_ = nullptr;  // cleared by the physics world when either goes
    int slot_ = -1;
    // From this Collider, so that a copied component names its own fields.
    std::uint16_t shapeFieldsAt_ = 0;
    std::uint8_t shapeFieldsBytes_ = 0;  // 0: not kept together (the shape is compared each step)
};

}  // namespace engine
