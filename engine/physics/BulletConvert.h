#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Between the engine's and Bullet's math types. Both use the same component
/// formulas (vectors, quaternion products, cross products), so values pass
/// through unchanged; the engine's left-handed reading needs no flip.
class BulletConvert {
public:
    static btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
    static btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
    static btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
    static Vector3 ToVector3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
    static Quaternion ToQuaternion(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
};

}  // namespace engine
