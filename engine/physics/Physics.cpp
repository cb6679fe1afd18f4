/*
 * Forwards static calls to whatever PhysicsWorld is current, looking it up anew at each call and
 * keeping no state here. Settings go to the world itself and spatial queries to its Queries()
 * object. Each method tests for a null world first, so calls are allowed before a world exists.
 * The list-returning queries are built on their NonAlloc counterparts.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::Gravity() {
    const PhysicsWorld* physics = PhysicsWorld::Current();
    // The fallback matches the documented default, so callers can compute with gravity even
    // without a world.
    return physics ? physics->Gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& gravity) {
    // Without a world the value is dropped, not kept for a world made later.
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    const PhysicsWorld* physics = PhysicsWorld::Current();
    return physics && physics->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->SetQueriesHitTriggers(hit);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    const PhysicsWorld* physics = PhysicsWorld::Current();
    // Without a world the answer is false, meaning that no pair of layers is ignored.
    return physics && physics->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* physics = PhysicsWorld::Current();
    // The null pointer stands for the hit details, which this overload does not hand out.
    return physics && physics->Queries().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* physics = PhysicsWorld::Current();
    // Without a world `hit` is left as the caller passed it, so read it only after a true result.
    return physics && physics->Queries().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

std::uint32_t Physics::RaycastFan(const Vector3& origin, std::span<const Vector3> directions,
                                  std::span<RaycastHit> hits, float maxDistance, int layerMask,
                                  QueryTriggerInteraction triggers) {
    PhysicsWorld* physics = PhysicsWorld::Current();
    // The result is a set of bits, not a count: rays 0 and 2 hitting gives 5. The 0 for a missing
    // world means no ray hit, and `hits` is then left unwritten.
    return physics ? physics->Queries().RaycastFan(origin, directions, hits, maxDistance, layerMask, triggers) : 0;
}

void Physics::PrepareRays(std::span<const Vector3> points, int layerMask) {
    // Only an offer to speed up later rays, so nothing is lost when there is no world to take it.
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->Queries().PrepareRays(points, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    // The returned count is dropped because the list's size carries it.
    RaycastNonAlloc(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so a reused list cannot show hits from an earlier
    // query when there is no world. Clearing a vector keeps its capacity, which spares repeated
    // queries an allocation.
    results.clear();
    PhysicsWorld* physics = PhysicsWorld::Current();
    return physics ? physics->Queries().RaycastAll(origin, direction, results, maxDistance, layerMask, triggers) : 0;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    OverlapSphereNonAlloc(center, radius, found, layerMask, triggers);
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    // As in RaycastNonAlloc, emptied first so that old colliders do not outlive a query without a
    // world.
    results.clear();
    PhysicsWorld* physics = PhysicsWorld::Current();
    return physics ? physics->Queries().OverlapSphere(center, radius, results, layerMask, triggers) : 0;
}

void Physics::SyncTransforms() {
    // Needed between moving a Transform and querying in the same frame, or the query may see the
    // old pose.
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->SyncTransforms();
}

void Physics::ReserveBody(const GameObject& object, int newColliders, int colliders) {
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->ReserveBody(object, newColliders, colliders);
}

}  // namespace engine
