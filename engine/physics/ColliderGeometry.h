#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btTransform.h>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

/// The Bullet shape of one collider at one scale, with what the layer's own
/// queries need: the analytic form of boxes, spheres and capsules. The shape
/// sits at Offset() in the collider object's frame (its centre, scaled).
class ColliderGeometry {
public:
    enum class Form { Box, Sphere, Capsule, Hull, Triangles };

    /// Null when the shape has nothing to collide with. `asHull` makes a
    /// triangle mesh act as its hull (bodies that move by forces cannot use triangles).
    /// `reuse`, a geometry no longer in Bullet, is built again in place (a box or sphere into its own shape).
    static std::unique_ptr<ColliderGeometry> Build(const ColliderShape& shape, const Vector3& scale, bool asHull,
                                                   std::unique_ptr<ColliderGeometry> reuse = nullptr);
    /// A box built again for a new scale in its own shape, exactly as Build would make it (the shape's tags are
    /// the caller's to set again); false for any other form. A box squashed frame by frame allocates nothing.
    bool RescaleBox(const ColliderShape& shape, const Vector3& scale);

    ColliderGeometry(const ColliderGeometry&) = delete;
    ColliderGeometry& operator=(const ColliderGeometry&) = delete;
    ~ColliderGeometry();

    btCollisionShape* Shape() const { return shape_.get(); }
    const btTransform& Offset() const { return offset_; }
    Form GetForm() const { return form_; }
    /// Box half size; sphere and capsule radius; capsule half length between
    /// the cap centres along `axis`.
    const btVector3& HalfExtents() const { return halfExtents_; }
    btScalar Radius() const { return radius_; }
    btScalar HalfLength() const { return halfLength_; }
    int Axis() const { return axis_; }
    /// For the centre of mass and the share of the mass.
    btScalar Volume() const { return volume_; }

private:
    ColliderGeometry() = default;

    Form form_ = Form::Box;
    std::unique_ptr<btCollisionShape> shape_;
    btTransform offset_ = btTransform::getIdentity();
    btVector3 halfExtents_{0, 0, 0};
    btScalar radius_ = 0;
    btScalar halfLength_ = 0;
    int axis_ = 1;
    btScalar volume_ = 0;
    // Triangle data the mesh shape reads in place.
    std::vector<btScalar> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
};

}  // namespace engine
