#include "engine/physics/PhysicsQueries.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CountedBroadphase.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {

namespace {

// Rays without an end still need one for the broadphase walk.
constexpr btScalar FarthestRay = btScalar(1e6);
// Bodies with more colliders than this have their compound's tree walked for rays.
constexpr int ChildrenWorthATreeWalk = 8;
// The tree's boxes fit their shapes exactly; a rounding error must never lose a hit.
constexpr btScalar TreeSlack = btScalar(0.01);
// A fan's box is grown by this, and by a share of its distance from the origin (float steps grow
// with it): a leaf a ray passes by a rounding error still overlaps it.
constexpr btScalar FanSlack = btScalar(0.01);
constexpr btScalar FanSlackPerMetre = btScalar(1e-5);
// Prepared rays' box is grown by this before rays are checked against it.
constexpr btScalar PreparedRoom = btScalar(0.05);

btScalar FanSlackAround(const btVector3& lo, const btVector3& hi) {
    const btVector3 a = lo.absolute();
    const btVector3 b = hi.absolute();
    const btScalar far = std::max({a.x(), a.y(), a.z(), b.x(), b.y(), b.z()});
    return FanSlack + far * FanSlackPerMetre;
}

void SetUpRay(btBroadphaseRayCallback& callback, const btVector3& from, const btVector3& to) {
    const btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) {
        callback.m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
        callback.m_signs[i] = callback.m_rayDirectionInverse[i] < 0;
    }
    callback.m_lambda_max = 1;
}

struct RayWalk final : btBroadphaseRayCallback {
    PhysicsQueries* queries = nullptr;
    btVector3 from, dir;
    btScalar length = 0;
    bool all = false;
    PhysicsQueries::RayHit best;
    bool process(const btBroadphaseProxy* proxy) override {
        const btScalar maxT = all ? length : m_lambda_max * length;
        queries->RayObject(PhysicsRecords::ObjectOf(*proxy), from, dir, maxT, all, best);
        // The closest hit so far bounds the rest of the walk.
        if (!all && best.slot >= 0) m_lambda_max = best.t / length;
        return true;
    }
};

// A ray meets leaves collected for it as the broadphase's ray walk would: the dynamic tree, then the
// fixed one, each pruned by the reach the ray had when its walk began. A leaf the ray passes lies
// in every box above it, so the walk would have reached it; the leaves keep the walk's order.
void WalkLeaves(RayWalk& walk, const std::vector<const btDbvtNode*> (&leaves)[2]) {
    for (int set = 0; set < 2; ++set) {
        const btScalar reach = walk.m_lambda_max;
        for (const btDbvtNode* leaf : leaves[set]) {
            const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
            btScalar tmin = 1;
            if (btRayAabb2(walk.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, tmin, 0, reach)) {
                walk.process(static_cast<const btDbvtProxy*>(leaf->data));
            }
        }
    }
}

// A compound's children whose boxes (grown by TreeSlack) the ray passes.
struct ChildrenOnRay final : btDbvt::ICollide {
    struct Ray final : btBroadphaseRayCallback {
        bool process(const btBroadphaseProxy*) override { return true; }
    } ray;
    std::vector<int>* out = nullptr;
    void Process(const btDbvtNode* leaf) override { out->push_back(leaf->dataAsInt); }
};

struct SphereWalk final : btBroadphaseAabbCallback {
    PhysicsQueries* queries = nullptr;
    btVector3 center;
    btScalar radius = 0;
    std::vector<Collider*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        queries->SphereObject(PhysicsRecords::ObjectOf(*proxy), center, radius, *out);
        return true;
    }
};

// Bullet's ray test for hulls and triangle meshes, keeping the nearest hit
// with its normal turned by the pose the shape was tested at.
struct NearestRay final : btCollisionWorld::RayResultCallback {
    btMatrix3x3 basis;
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal : basis * result.m_hitNormalLocal;
        triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return result.m_hitFraction;
    }
};

struct TriangleTouch final : btTriangleCallback {
    btVector3 center;
    btScalar radius2 = 0;
    bool touched = false;
    void processTriangle(btVector3* t, int, int) override {
        if (touched) return;
        const btVector3 closest = ShapeQueries::ClosestPointOnTriangle(center, t[0], t[1], t[2]);
        touched = (closest - center).length2() <= radius2;
    }
};

}  // namespace

PhysicsQueries::PhysicsQueries(PhysicsWorld& world, PhysicsRecords& records, CountedBroadphase& broadphase)
    : world_(world), records_(records), broadphase_(broadphase) {
    // A fan under a train or a ramp build can meet several hundred leaves; room for
    // many more than that keeps the wheels' rays from growing these in a running level.
    children_.reserve(256);
    fanLeaves_[0].reserve(2048);
    fanLeaves_[1].reserve(2048);
    fanStack_.reserve(1024);
    fanBodies_.reserve(16);
    fanChildren_.reserve(2048);
    preparedLeaves_[0].reserve(512);
    preparedLeaves_[1].reserve(512);
}

bool PhysicsQueries::Prepare(int layerMask, QueryTriggerInteraction triggers) {
    world_.Flush();
    mask_ = layerMask;
    triggers_ = triggers == QueryTriggerInteraction::Collide ||
                (triggers == QueryTriggerInteraction::UseGlobal && world_.QueriesHitTriggers());
    return true;
}

bool PhysicsQueries::Accepts(int slot) const {
    if (!records_.HasCollider(slot)) return false;
    const auto& r = records_.ColliderAt(slot);
    if (!r.used || !r.attached || !r.geometry) return false;
    if (r.isTrigger && !triggers_) return false;
    return (static_cast<unsigned>(mask_) >> r.layer) & 1u;
}

bool PhysicsQueries::RayCollider(int slot, const btTransform& pose, const btVector3& from, const btVector3& dir,
                                 btScalar maxT, RayHit& hit) const {
    const ColliderGeometry& g = *records_.ColliderAt(slot).geometry;
    const btMatrix3x3& basis = pose.getBasis();
    // Into the shape's frame; rotation only, so distances stay.
    const btVector3 localFrom = (from - pose.getOrigin()) * basis;
    const btVector3 localDir = dir * basis;
    btScalar t = 0;
    btVector3 normal;
    bool found = false;
    switch (g.GetForm()) {
        case ColliderGeometry::Form::Box:
            found = ShapeQueries::RayBox(localFrom, localDir, maxT, g.HalfExtents(), t, normal);
            break;
        case ColliderGeometry::Form::Sphere:
            found = ShapeQueries::RaySphere(localFrom, localDir, maxT, g.Radius(), t, normal);
            break;
        case ColliderGeometry::Form::Capsule:
            found =
                ShapeQueries::RayCapsule(localFrom, localDir, maxT, g.Radius(), g.HalfLength(), g.Axis(), t, normal);
            break;
        case ColliderGeometry::Form::Hull:
        case ColliderGeometry::Form::Triangles: {
            const btTransform start(btQuaternion::getIdentity(), from);
            const btTransform end(btQuaternion::getIdentity(), from + dir * maxT);
            NearestRay result;
            result.basis = basis;
            // Triangles are one-sided for rays, like the usual engine's queries.
            result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
            btCollisionObject probe;
            probe.setCollisionShape(g.Shape());
            probe.setWorldTransform(pose);
            btCollisionWorld::rayTestSingle(start, end, &probe, g.Shape(), pose, result);
            if (result.hasHit()) {
                found = true;
                t = result.m_closestHitFraction * maxT;
                hit.normal = result.normal.normalized();
                hit.triangle = result.triangle;
            }
            break;
        }
    }
    if (!found) return false;
    if (g.GetForm() != ColliderGeometry::Form::Hull && g.GetForm() != ColliderGeometry::Form::Triangles) {
        hit.normal = basis * normal;
        hit.triangle = -1;
    }
    hit.t = t;
    hit.slot = slot;
    return true;
}

void PhysicsQueries::RayObject(const btCollisionObject& object, const btVector3& from, const btVector3& dir,
                               btScalar maxT, bool all, RayHit& best) {
    const auto visit = [&](int slot, const btTransform& pose) {
        if (!Accepts(slot)) return;
        const btScalar limit = all || best.slot < 0 ? maxT : std::min(maxT, best.t);
        RayHit hit;
        if (!RayCollider(slot, pose, from, dir, limit, hit)) return;
        if (all) {
            hits_.push_back(hit);
        } else if (best.slot < 0 || hit.t < best.t) {
            best = hit;
        }
    };
    if (PhysicsRecords::KindOf(object) == PhysicsRecords::Kind::Body) {
        // None of its colliders is on a layer the ray looks for.
        if ((PhysicsRecords::LayersOf(object) & static_cast<std::uint32_t>(mask_)) == 0) return;
        const auto* compound = static_cast<const btCompoundShape*>(object.getCollisionShape());
        const btDbvt* tree = compound->getDynamicAabbTree();
        if (tree && tree->m_root && compound->getNumChildShapes() > ChildrenWorthATreeWalk) {
            const btTransform& pose = object.getWorldTransform();
            const btVector3 localFrom = pose.invXform(from);
            const btVector3 localTo = pose.invXform(from + dir * maxT);
            ChildrenOnRay picked;
            picked.out = &children_;
            children_.clear();
            SetUpRay(picked.ray, localFrom, localTo);
            const btVector3 slack(TreeSlack, TreeSlack, TreeSlack);
            if (inFan_) {
                // The children near the fan, tested as the tree walk tests its leaves.
                const FanBody& near = FanBodyOf(object, *tree);
                for (int k = near.first; k < near.first + near.count; ++k) {
                    const btDbvtNode* leaf = fanChildren_[static_cast<std::size_t>(k)];
                    const btVector3 bounds[2] = {leaf->volume.Mins() - slack, leaf->volume.Maxs() - (-slack)};
                    btScalar tmin = 1;
                    if (btRayAabb2(localFrom, picked.ray.m_rayDirectionInverse, picked.ray.m_signs, bounds, tmin, 0,
                                   1)) {
                        children_.push_back(leaf->dataAsInt);
                    }
                }
            } else {
                tree->rayTestInternal(tree->m_root, localFrom, localTo, picked.ray.m_rayDirectionInverse,
                                      picked.ray.m_signs, 1, -slack, slack, treeStack_, picked);
            }
            // In child order, as a walk over all of them would meet them: ties go the same way.
            std::sort(children_.begin(), children_.end());
            for (const int i : children_) {
                visit(PhysicsRecords::ColliderSlotOf(*compound->getChildShape(i)),
                      pose * compound->getChildTransform(i));
            }
            return;
        }
    }
    PhysicsRecords::ForEachCollider(object, visit);
}

RaycastHit PhysicsQueries::MakeHit(const RayHit& hit, const btVector3& from, const btVector3& dir) const {
    const auto& r = records_.ColliderAt(hit.slot);
    RaycastHit out;
    out.point = BulletConvert::ToVector3(from + dir * hit.t);
    out.normal = BulletConvert::ToVector3(hit.normal);
    out.distance = hit.t;
    out.collider.SetId(r.id);
    out.rigidbody.SetId(r.bodyId);
    out.triangleIndex = hit.triangle;
    return out;
}

bool PhysicsQueries::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    const btVector3 d = BulletConvert::ToBt(direction);
    if (d.length2() < btScalar(1e-12) || !(maxDistance > 0)) return false;
    Prepare(layerMask, triggers);
    RayWalk walk;
    walk.queries = this;
    walk.from = BulletConvert::ToBt(origin);
    walk.dir = d.normalized();
    walk.length = std::min(static_cast<btScalar>(maxDistance), FarthestRay);
    const btVector3 to = walk.from + walk.dir * walk.length;
    SetUpRay(walk, walk.from, to);
    // Inside the prepared rays' box, with their mask and the broadphase as it was then: their walk serves.
    if (prepared_ && layerMask == preparedMask_ && broadphase_.Changes() == preparedAt_ && InPrepared(walk.from) &&
        InPrepared(to)) {
        WalkLeaves(walk, preparedLeaves_);
        ++preparedServed_;
    } else {
        broadphase_.rayTest(walk.from, to, walk);
    }
    if (walk.best.slot < 0) return false;
    if (hit) *hit = MakeHit(walk.best, walk.from, walk.dir);
    return true;
}

const PhysicsQueries::FanBody& PhysicsQueries::FanBodyOf(const btCollisionObject& object, const btDbvt& tree) {
    for (const FanBody& b : fanBodies_) {
        if (b.object == &object) return b;
    }
    // The fan's box in the body's frame: the box around its corners there, grown as the tree walk
    // grows the children's boxes.
    const btTransform& pose = object.getWorldTransform();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi = -lo;
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 p((corner & 1) ? fanHi_.x() : fanLo_.x(), (corner & 2) ? fanHi_.y() : fanLo_.y(),
                          (corner & 4) ? fanHi_.z() : fanLo_.z());
        const btVector3 local = pose.invXform(p);
        lo.setMin(local);
        hi.setMax(local);
    }
    const btScalar grow = TreeSlack + FanSlackAround(lo, hi);
    const btVector3 reach(grow, grow, grow);
    FanBody body;
    body.object = &object;
    body.first = static_cast<int>(fanChildren_.size());
    CollectLeaves(tree, btDbvtVolume::FromMM(lo - reach, hi + reach), fanChildren_, false);
    body.count = static_cast<int>(fanChildren_.size()) - body.first;
    fanBodies_.push_back(body);
    return fanBodies_.back();
}

void PhysicsQueries::CollectLeaves(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& out,
                                   bool fresh) {
    if (fresh) out.clear();
    if (!tree.m_root) return;
    fanStack_.clear();
    fanStack_.push_back(tree.m_root);
    // Depth first, the second child first: the order of the broadphase's ray walk.
    while (!fanStack_.empty()) {
        const btDbvtNode* node = fanStack_.back();
        fanStack_.pop_back();
        if (!Intersect(node->volume, box)) continue;
        if (node->isinternal()) {
            fanStack_.push_back(node->childs[0]);
            fanStack_.push_back(node->childs[1]);
        } else {
            out.push_back(node);
        }
    }
}

std::uint32_t PhysicsQueries::RaycastFan(const Vector3& origin, std::span<const Vector3> directions,
                                         std::span<RaycastHit> hits, float maxDistance, int layerMask,
                                         QueryTriggerInteraction triggers) {
    assert(directions.size() <= 32 && hits.size() >= directions.size());
    if (!(maxDistance > 0) || directions.empty()) return 0;
    Prepare(layerMask, triggers);
    const btVector3 from = BulletConvert::ToBt(origin);
    const btScalar length = std::min(static_cast<btScalar>(maxDistance), FarthestRay);
    btVector3 lo = from, hi = from;
    for (const Vector3& direction : directions) {
        const btVector3 d = BulletConvert::ToBt(direction);
        if (d.length2() < btScalar(1e-12)) continue;
        const btVector3 to = from + d.normalized() * length;
        lo.setMin(to);
        hi.setMax(to);
    }
    const btScalar grow = FanSlackAround(lo, hi);
    const btVector3 slack(grow, grow, grow);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo - slack, hi + slack);
    for (int set = 0; set < 2; ++set) CollectLeaves(broadphase_.m_sets[set], box, fanLeaves_[set], true);
    // Bodies of many colliders have their children near the fan picked once too.
    fanLo_ = lo - slack;
    fanHi_ = hi + slack;
    fanBodies_.clear();
    fanChildren_.clear();
    inFan_ = true;

    std::uint32_t found = 0;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const btVector3 d = BulletConvert::ToBt(directions[i]);
        if (d.length2() < btScalar(1e-12)) continue;
        RayWalk walk;
        walk.queries = this;
        walk.from = from;
        walk.dir = d.normalized();
        walk.length = length;
        SetUpRay(walk, walk.from, walk.from + walk.dir * walk.length);
        WalkLeaves(walk, fanLeaves_);
        if (walk.best.slot < 0) continue;
        hits[i] = MakeHit(walk.best, walk.from, walk.dir);
        found |= 1u << i;
    }
    inFan_ = false;
    return found;
}

bool PhysicsQueries::InPrepared(const btVector3& p) const {
    return p.x() >= preparedLo_.x() && p.y() >= preparedLo_.y() && p.z() >= preparedLo_.z() &&
           p.x() <= preparedHi_.x() && p.y() <= preparedHi_.y() && p.z() <= preparedHi_.z();
}

void PhysicsQueries::PrepareRays(std::span<const Vector3> points, int layerMask) {
    prepared_ = false;
    if (points.empty()) return;
    world_.Flush();
    btVector3 lo = BulletConvert::ToBt(points[0]), hi = lo;
    for (const Vector3& p : points) {
        lo.setMin(BulletConvert::ToBt(p));
        hi.setMax(BulletConvert::ToBt(p));
    }
    // A little room: a ray's own end, from its normalised direction, may round past a point given.
    const btVector3 room(PreparedRoom, PreparedRoom, PreparedRoom);
    preparedLo_ = lo - room;
    preparedHi_ = hi + room;
    // Grown as a fan's box is: a leaf a ray passes by a rounding error is collected too.
    const btScalar grow = FanSlackAround(preparedLo_, preparedHi_);
    const btVector3 slack(grow, grow, grow);
    const btDbvtVolume box = btDbvtVolume::FromMM(preparedLo_ - slack, preparedHi_ + slack);
    // An object on none of the mask's layers gives no ray a hit (RayObject turns it away by its
    // layers, a body's being those of its solids): its leaves are dropped once, not passed by each ray.
    const auto unseen = [layerMask](const btDbvtNode* leaf) {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        return (PhysicsRecords::LayersOf(PhysicsRecords::ObjectOf(*proxy)) & static_cast<std::uint32_t>(layerMask)) ==
               0;
    };
    for (int set = 0; set < 2; ++set) {
        CollectLeaves(broadphase_.m_sets[set], box, preparedLeaves_[set], true);
        std::erase_if(preparedLeaves_[set], unseen);
    }
    preparedMask_ = layerMask;
    // A layer changes only in a step, whose pairs' update the count sees.
    preparedAt_ = broadphase_.Changes();
    prepared_ = true;
}

int PhysicsQueries::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out,
                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    out.clear();
    const btVector3 d = BulletConvert::ToBt(direction);
    if (d.length2() < btScalar(1e-12) || !(maxDistance > 0)) return 0;
    Prepare(layerMask, triggers);
    hits_.clear();
    RayWalk walk;
    walk.queries = this;
    walk.from = BulletConvert::ToBt(origin);
    walk.dir = d.normalized();
    walk.length = std::min(static_cast<btScalar>(maxDistance), FarthestRay);
    walk.all = true;
    const btVector3 to = walk.from + walk.dir * walk.length;
    SetUpRay(walk, walk.from, to);
    broadphase_.rayTest(walk.from, to, walk);
    std::sort(hits_.begin(), hits_.end(),
              [](const RayHit& x, const RayHit& y) { return x.t != y.t ? x.t < y.t : x.slot < y.slot; });
    for (const RayHit& h : hits_) out.push_back(MakeHit(h, walk.from, walk.dir));
    return static_cast<int>(out.size());
}

bool PhysicsQueries::SphereTouches(int slot, const btTransform& pose, const btVector3& center, btScalar radius) const {
    const ColliderGeometry& g = *records_.ColliderAt(slot).geometry;
    const btVector3 local = (center - pose.getOrigin()) * pose.getBasis();
    switch (g.GetForm()) {
        case ColliderGeometry::Form::Box:
            return ShapeQueries::SphereTouchesBox(local, radius, g.HalfExtents());
        case ColliderGeometry::Form::Sphere:
            return ShapeQueries::SphereTouchesSphere(local, radius, g.Radius());
        case ColliderGeometry::Form::Capsule:
            return ShapeQueries::SphereTouchesCapsule(local, radius, g.Radius(), g.HalfLength(), g.Axis());
        case ColliderGeometry::Form::Triangles: {
            TriangleTouch touch;
            touch.center = local;
            touch.radius2 = radius * radius;
            const btVector3 reach(radius, radius, radius);
            static_cast<const btConcaveShape*>(g.Shape())->processAllTriangles(&touch, local - reach, local + reach);
            return touch.touched;
        }
        case ColliderGeometry::Form::Hull: {
            btSphereShape sphere(radius);
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver depth;
            btGjkPairDetector gjk(&sphere, static_cast<const btConvexShape*>(g.Shape()), &simplex, &depth);
            btGjkPairDetector::ClosestPointInput input;
            input.m_transformA = btTransform(btQuaternion::getIdentity(), center);
            input.m_transformB = pose;
            btPointCollector result;
            gjk.getClosestPoints(input, result, nullptr);
            return result.m_hasResult && result.m_distance <= 0;
        }
    }
    return false;
}

void PhysicsQueries::SphereObject(const btCollisionObject& object, const btVector3& center, btScalar radius,
                                  std::vector<Collider*>& out) {
    PhysicsRecords::ForEachCollider(object, [&](int slot, const btTransform& pose) {
        if (!Accepts(slot) || !SphereTouches(slot, pose, center, radius)) return;
        if (Collider* c = records_.ComponentOf(records_.ColliderAt(slot))) out.push_back(c);
    });
}

int PhysicsQueries::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, int layerMask,
                                  QueryTriggerInteraction triggers) {
    out.clear();
    if (!(radius >= 0)) return 0;
    Prepare(layerMask, triggers);
    SphereWalk walk;
    walk.queries = this;
    walk.center = BulletConvert::ToBt(center);
    walk.radius = radius;
    walk.out = &out;
    const btVector3 reach(radius, radius, radius);
    broadphase_.aabbTest(walk.center - reach, walk.center + reach, walk);
    return static_cast<int>(out.size());
}

}  // namespace engine
