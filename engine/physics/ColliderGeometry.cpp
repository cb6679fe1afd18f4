/*
 * Builds the Bullet shape for a collider's local shape at a given scale, and keeps beside it the
 * offset, sizes and volume. Build resets a reused geometry or makes a new one, then fills it by
 * shape kind; RescaleBox repeats only the box part in place. Box, sphere and capsule sizes use the
 * scale's magnitude, while centres and mesh points keep its sign.
 */
#include "engine/physics/ColliderGeometry.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/scene/Mesh.h"

namespace engine {

namespace {

constexpr btScalar Pi = btScalar(3.14159265358979323846);
// Bullet keeps a skin around hulls and triangles; a thin one, so that bodies
// rest close to the surface as they would without it.
constexpr btScalar MeshMargin = btScalar(0.01);
// Boxes keep their margin inside; thin boxes need a thinner one.
constexpr btScalar BoxMargin = btScalar(0.04);
// Floor for half sizes and radii, so that a zero size or scale still gives Bullet a solid shape.
constexpr btScalar MinHalfExtent = btScalar(0.001);

btScalar MaxAbs(btScalar a, btScalar b) { return std::max(std::abs(a), std::abs(b)); }

}  // namespace

ColliderGeometry::~ColliderGeometry() = default;

bool ColliderGeometry::RescaleBox(const ColliderShape& shape, const Vector3& scale) {
    // The cast below relies on shape_ really being a box; on false nothing has been changed.
    if (form_ != Form::Box || shape.kind != ColliderShape::Kind::Box || !shape_) return false;
    const btVector3 s(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
    // The signed scale moves the centre: a centre x of 1 under a scale of -2 lands at -2, while
    // the half size takes the magnitude. Same arithmetic as the box case of Build, so a change to
    // one belongs in both.
    offset_.setOrigin(BulletConvert::ToBt(Vector3::Scale(shape.center, scale)));
    halfExtents_ =
        btVector3(std::abs(shape.size.x) * s.x(), std::abs(shape.size.y) * s.y(), std::abs(shape.size.z) * s.z()) *
        btScalar(0.5);
    const btVector3 half(std::max(halfExtents_.x(), MinHalfExtent), std::max(halfExtents_.y(), MinHalfExtent),
                         std::max(halfExtents_.z(), MinHalfExtent));
    btBoxShape box(half);
    // The margin is at most half the thinnest half extent, so it never swallows the box.
    box.setMargin(std::min(BoxMargin, half[half.minAxis()] * btScalar(0.5)));
    *static_cast<btBoxShape*>(shape_.get()) = box;
    volume_ = half.x() * half.y() * half.z() * 8;
    return true;
}

std::unique_ptr<ColliderGeometry> ColliderGeometry::Build(const ColliderShape& shape, const Vector3& scale, bool asHull,
                                                          std::unique_ptr<ColliderGeometry> reuse) {
    if (shape.kind == ColliderShape::Kind::None) return nullptr;
    std::unique_ptr<ColliderGeometry> g = std::move(reuse);
    if (g) {
        // A box's or sphere's own shape is assigned over; any other shape is made anew.
        const bool keepShape = (g->form_ == Form::Box && shape.kind == ColliderShape::Kind::Box) ||
                               (g->form_ == Form::Sphere && shape.kind == ColliderShape::Kind::Sphere);
        // Decided while form_ still names the old form, since the switch below overwrites it. A
        // shape_ that survives here is what lets the box and sphere cases cast and assign without
        // checking its type.
        if (!keepShape) g->shape_.reset();
        g->offset_ = btTransform::getIdentity();
        g->halfExtents_ = btVector3(0, 0, 0);
        g->radius_ = 0;
        g->halfLength_ = 0;
        g->axis_ = 1;
        g->volume_ = 0;
        g->vertices_.clear();
        g->indices_.clear();
        // Goes after the old shape has been reset, because a triangle shape points at this
        // interface.
        g->meshInterface_.reset();
    } else {
        g.reset(new ColliderGeometry());
    }
    const btVector3 s(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
    g->offset_.setOrigin(BulletConvert::ToBt(Vector3::Scale(shape.center, scale)));

    switch (shape.kind) {
        case ColliderShape::Kind::None:
            return nullptr;
        case ColliderShape::Kind::Box: {
            g->form_ = Form::Box;
            g->halfExtents_ = btVector3(std::abs(shape.size.x) * s.x(), std::abs(shape.size.y) * s.y(),
                                        std::abs(shape.size.z) * s.z()) *
                              btScalar(0.5);
            // Only Bullet's box and the volume use the raised sizes; halfExtents_ keeps the true
            // ones. A size of (2, 0, 4) at scale 1 keeps (1, 0, 2) but builds (1, 0.001, 2), with
            // margin 0.0005 and volume 0.016.
            const btVector3 half(std::max(g->halfExtents_.x(), MinHalfExtent),
                                 std::max(g->halfExtents_.y(), MinHalfExtent),
                                 std::max(g->halfExtents_.z(), MinHalfExtent));
            btBoxShape box(half);
            box.setMargin(std::min(BoxMargin, half[half.minAxis()] * btScalar(0.5)));
            if (g->shape_) {
                *static_cast<btBoxShape*>(g->shape_.get()) = box;
            } else {
                g->shape_ = std::make_unique<btBoxShape>(box);
            }
            g->volume_ = half.x() * half.y() * half.z() * 8;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            g->form_ = Form::Sphere;
            // A sphere stays round under uneven scale by following the largest axis: radius 0.5 at
            // scale (1, 3, 2) gives 1.5.
            g->radius_ = std::max(std::abs(shape.radius) * std::max({s.x(), s.y(), s.z()}), MinHalfExtent);
            if (g->shape_) {
                *static_cast<btSphereShape*>(g->shape_.get()) = btSphereShape(g->radius_);
            } else {
                g->shape_ = std::make_unique<btSphereShape>(g->radius_);
            }
            g->volume_ = Pi * g->radius_ * g->radius_ * g->radius_ * 4 / 3;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            g->form_ = Form::Capsule;
            g->axis_ = shape.direction;
            const int a = g->axis_;
            // The two axes other than a, wrapped round by the modulo; the larger one scales the
            // radius. This needs a in 0 to 2.
            const btScalar across = MaxAbs(s[(a + 1) % 3], s[(a + 2) % 3]);
            g->radius_ = std::max(std::abs(shape.radius) * across, MinHalfExtent);
            // Never shorter than the two caps, so halfLength_ can't go negative. Radius 0.5 and
            // height 2 along y at scale (1, 3, 2) give radius 1, length 6 and halfLength_ 2; a
            // height of 0 gives a plain ball.
            const btScalar length = std::max(std::abs(shape.height) * s[a], g->radius_ * 2);
            g->halfLength_ = length * btScalar(0.5) - g->radius_;
            // Bullet's capsules take the distance between the cap centres, not the full length.
            const btScalar cylinder = g->halfLength_ * 2;
            if (a == 0) {
                g->shape_ = std::make_unique<btCapsuleShapeX>(g->radius_, cylinder);
            } else if (a == 2) {
                g->shape_ = std::make_unique<btCapsuleShapeZ>(g->radius_, cylinder);
            } else {
                g->shape_ = std::make_unique<btCapsuleShape>(g->radius_, cylinder);
            }
            // Cylinder plus the two caps as one sphere, with the common factor taken out.
            g->volume_ = Pi * g->radius_ * g->radius_ * (cylinder + g->radius_ * 4 / 3);
            break;
        }
        case ColliderShape::Kind::ConvexMesh:
        case ColliderShape::Kind::TriangleMesh: {
            // Both mesh kinds need a mesh to be set, as it is dereferenced unchecked.
            const Mesh& mesh = *shape.mesh;
            const auto& vertices = mesh.Vertices();
            g->vertices_.reserve(vertices.size() * 3);
            btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            btVector3 hi = -lo;
            for (const Vector3& v : vertices) {
                // Scale is baked into the points with its sign, so a mirrored object gets mirrored
                // geometry, and a new scale needs a new build.
                const btVector3 p = BulletConvert::ToBt(Vector3::Scale(v, scale));
                g->vertices_.insert(g->vertices_.end(), {p.x(), p.y(), p.z()});
                lo.setMin(p);
                hi.setMax(p);
            }
            const btVector3 extent = hi - lo;
            // The volume of the bounding box stands in for the mesh's own, so a hollow or L-shaped
            // mesh counts as its full box.
            g->volume_ = extent.x() * extent.y() * extent.z();
            g->halfExtents_ = extent * btScalar(0.5);
            const bool hull = shape.kind == ColliderShape::Kind::ConvexMesh || asHull;
            if (hull) {
                g->form_ = Form::Hull;
                auto convex = std::make_unique<btConvexHullShape>(
                    g->vertices_.data(), static_cast<int>(vertices.size()), static_cast<int>(3 * sizeof(btScalar)));
                // Drops points that are not corners of the hull, leaving fewer to visit in each
                // support query.
                convex->optimizeConvexHull();
                convex->setMargin(MeshMargin);
                g->shape_ = std::move(convex);
                // The hull shape holds its own copy of the points, so these can go; the triangle
                // branch must keep them.
                g->vertices_.clear();
            } else {
                g->form_ = Form::Triangles;
                g->indices_ = mesh.Triangles();
                // Holds raw pointers into indices_ and vertices_, so neither vector may grow or be
                // cleared while the shape is in use. Three indices make a triangle: 36 indices are
                // 12 triangles.
                g->meshInterface_ = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(g->indices_.size() / 3), g->indices_.data(), static_cast<int>(3 * sizeof(int)),
                    static_cast<int>(vertices.size()), g->vertices_.data(), static_cast<int>(3 * sizeof(btScalar)));
                auto triangles = std::make_unique<btBvhTriangleMeshShape>(g->meshInterface_.get(), true);
                triangles->setMargin(MeshMargin);
                g->shape_ = std::move(triangles);
            }
            break;
        }
    }
    return g;
}

}  // namespace engine
