/*
 * Tests rays and spheres against boxes, spheres and capsules centred on the origin, and finds the
 * point of a triangle nearest to a given one. Callers pass points and directions in the shape's
 * own space. The ray tests report a miss for a start inside or on the shape, and write `t` and
 * `normal` only on a hit. The capsule tests reduce to the nearest point of the core segment and to
 * ray tests on the two end spheres.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Compared with one direction component in RayBox but with a squared length in RayCapsule, where
// it stands for a length of about 3e-5.
constexpr btScalar Parallel = btScalar(1e-9);

// The nearest point of a capsule's core segment. With axis 1 and half length 2, (5, 3, 0) gives
// (0, 2, 0). The half length must not be negative, as clamp needs ordered bounds.
btVector3 SegmentPoint(const btVector3& p, btScalar halfLength, int axis) {
    btVector3 q(0, 0, 0);
    q[axis] = std::clamp(p[axis], -halfLength, halfLength);
    return q;
}

}  // namespace

// Cuts the ray by the three pairs of faces, keeping the latest entry and the earliest exit. From
// (-3, 0, 0) along +x at a box of half size 1, x gives 2 and 4, so `t` is 2 and the normal (-1, 0,
// 0).
bool ShapeQueries::RayBox(const btVector3& from, const btVector3& dir, btScalar maxT, const btVector3& half,
                          btScalar& t, btVector3& normal) {
    if (std::abs(from.x()) <= half.x() && std::abs(from.y()) <= half.y() && std::abs(from.z()) <= half.z()) {
        return false;
    }
    btScalar enter = 0;
    btScalar leave = maxT;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // Such a ray never usefully crosses these two faces: it misses if it starts outside them,
        // else they set no limit. This also keeps the division below away from zero.
        if (std::abs(dir[i]) < Parallel) {
            if (std::abs(from[i]) > half[i]) return false;
            continue;
        }
        const btScalar inv = 1 / dir[i];
        btScalar t0 = (-half[i] - from[i]) * inv;
        btScalar t1 = (half[i] - from[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // On a tie, as at an edge, the lower axis keeps the normal.
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (enterAxis < 0) return false;
    t = enter;
    normal.setZero();
    normal[enterAxis] = dir[enterAxis] > 0 ? btScalar(-1) : btScalar(1);
    return true;
}

// Solves the quadratic with a leading factor of 1, so `dir` must have unit length. From (-5, 0, 0)
// along +x at radius 1, b is -5 and c is 24, so the hit is at 4.
bool ShapeQueries::RaySphere(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar radius, btScalar& t,
                             btVector3& normal) {
    const btScalar c = from.length2() - radius * radius;
    if (c <= 0) return false;
    const btScalar b = from.dot(dir);
    if (b >= 0) return false;
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    const btScalar hit = -b - std::sqrt(disc);
    if (hit > maxT) return false;
    // With c above zero and b below it the hit lies ahead; the clamp only absorbs rounding.
    t = std::max(hit, btScalar(0));
    normal = (from + dir * t) / radius;
    return true;
}

bool ShapeQueries::RayCapsule(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar radius,
                              btScalar halfLength, int axis, btScalar& t, btVector3& normal) {
    // The whole capsule is tested here because a ray starting in its middle part could otherwise
    // hit an end sphere from within.
    if ((from - SegmentPoint(from, halfLength, axis)).length2() <= radius * radius) return false;
    bool found = false;
    btScalar best = maxT;
    // The side: the ray against the infinite cylinder, kept where it lies between the caps.
    btVector3 o = from;
    btVector3 d = dir;
    o[axis] = 0;
    d[axis] = 0;
    // Dropping the axis component leaves `d` shorter than unit length, so the full quadratic is
    // needed. A ray along the axis can only meet the caps.
    const btScalar a = d.length2();
    if (a > Parallel) {
        const btScalar b = o.dot(d);
        const btScalar c = o.length2() - radius * radius;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar hit = (-b - std::sqrt(disc)) / a;
            const btScalar along = from[axis] + dir[axis] * hit;
            if (hit >= 0 && hit <= best && std::abs(along) <= halfLength) {
                best = hit;
                normal = (o + d * hit) / radius;
                found = true;
            }
        }
    }
    // The caps.
    for (const btScalar side : {-halfLength, halfLength}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = side;
        btScalar hit;
        btVector3 n;
        // Half of each sphere lies inside the cylinder, but a ray reaching it has met the outer
        // surface sooner, so keeping the nearest hit discards it.
        if (RaySphere(from - centre, dir, best, radius, hit, n) && (!found || hit < best)) {
            best = hit;
            normal = n;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

// A centre inside the box is its own closest point, so it touches; exact contact counts too.
bool ShapeQueries::SphereTouchesBox(const btVector3& center, btScalar radius, const btVector3& half) {
    const btVector3 closest(std::clamp(center.x(), -half.x(), half.x()), std::clamp(center.y(), -half.y(), half.y()),
                            std::clamp(center.z(), -half.z(), half.z()));
    return (center - closest).length2() <= radius * radius;
}

bool ShapeQueries::SphereTouchesSphere(const btVector3& center, btScalar radius, btScalar otherRadius) {
    const btScalar reach = radius + otherRadius;
    return center.length2() <= reach * reach;
}

bool ShapeQueries::SphereTouchesCapsule(const btVector3& center, btScalar radius, btScalar capsuleRadius,
                                        btScalar halfLength, int axis) {
    const btScalar reach = radius + capsuleRadius;
    return (center - SegmentPoint(center, halfLength, axis)).length2() <= reach * reach;
}

btVector3 ShapeQueries::ClosestPointOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                                               const btVector3& c) {
    // By Voronoi regions of the vertices, edges and face.
    const btVector3 ab = b - a;
    const btVector3 ac = c - a;
    const btVector3 ap = p - a;
    const btScalar d1 = ab.dot(ap);
    const btScalar d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp);
    const btScalar d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    // The ratio is the fraction along the edge. For a (0, 0, 0), b (4, 0, 0), c (0, 4, 0) and p
    // (1, -1, 0), it is 4 / 16, giving (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp);
    const btScalar d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Inside the face the three weights are scaled to sum to one. In the same triangle p (1, 1, 5)
    // has va 128 and vb and vc 64, giving (1, 1, 0).
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace engine
