#pragma once

#include <LinearMath/btVector3.h>

namespace engine {

/// Closed-form ray and sphere tests against shapes in their own frame
/// (centred at the origin). Rays run from `from` along the unit `dir` for at
/// most `maxT`; like the usual engine's queries, a ray that starts inside a
/// shape does not hit it.
class ShapeQueries {
public:
    static bool RayBox(const btVector3& from, const btVector3& dir, btScalar maxT, const btVector3& half, btScalar& t,
                       btVector3& normal);
    static bool RaySphere(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar radius, btScalar& t,
                          btVector3& normal);
    /// A capsule along `axis` whose cap centres lie `halfLength` either side of the origin.
    static bool RayCapsule(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar radius,
                           btScalar halfLength, int axis, btScalar& t, btVector3& normal);

    static bool SphereTouchesBox(const btVector3& center, btScalar radius, const btVector3& half);
    static bool SphereTouchesSphere(const btVector3& center, btScalar radius, btScalar otherRadius);
    static bool SphereTouchesCapsule(const btVector3& center, btScalar radius, btScalar capsuleRadius,
                                     btScalar halfLength, int axis);
    static btVector3 ClosestPointOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                                            const btVector3& c);
};

}  // namespace engine
