#pragma once

#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;
class Rigidbody;

/// A shape that takes part in contacts. A trigger reports overlaps instead of
/// colliding; a disabled collider takes no part at all.
class Collider : public Component {
public:
    static void Describe(Fields<Collider>& f);

    /// The body this collider moves with: the nearest one on its own object or
    /// above it, inactive objects included; none for a static collider.
    Rigidbody* AttachedRigidbody() const;

    bool isTrigger = false;
    bool enabled = true;
};

}  // namespace engine
