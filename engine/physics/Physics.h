#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class GameObject;

/// The physics of the current world, the way game code reaches it. Without a
/// physics world the queries find nothing and the settings keep their defaults.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// (0, -9.81, 0) unless changed.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    /// Whether queries asked with UseGlobal see triggers; off by default.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// Colliders on the two layers (0..31) pass through each other.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest hit along the ray.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// One Raycast per direction from one origin, cheaper than one by one for short rays (a wheel's
    /// fan): each ray finds what Raycast finds, written to hits[i]; bit i of the result is set when
    /// ray i hit. At most 32.
    static std::uint32_t RaycastFan(const Vector3& origin, std::span<const Vector3> directions,
                                    std::span<RaycastHit> hits, float maxDistance, int layerMask = DefaultRaycastLayers,
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Rays about to be cast one by one between these points (a car's wheels, each from its wheel
    /// down) with this layer mask: they walk the broadphase once between them. Each Raycast still finds
    /// what it would have found; a change to the physics in between (a prop crushed by the ray before)
    /// ends the offer, and a ray with another mask walks alone.
    static void PrepareRays(std::span<const Vector3> points, int layerMask = DefaultRaycastLayers);
    /// Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// RaycastAll into a list kept by the caller; returns the count.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Pushes transforms moved by code to the physics now instead of at the next step.
    static void SyncTransforms();
    /// Room asked for at load for a body the object takes while the level runs (PhysicsWorld::ReserveBody).
    static void ReserveBody(const GameObject& object, int newColliders, int colliders);
};

}  // namespace engine
