/*
 * Gives the math tests tolerant comparisons and readable failure output. Near compares components
 * and returns an AssertionResult whose message shows both values; SameRotation builds on it by
 * rotating the basis vectors. The PrintTo overloads must stay in the namespace of the math types,
 * because gtest finds them by argument-dependent lookup.
 */
#pragma once

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Readable failure messages for the math types.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine

namespace engine::test {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    const Vector3 d = actual - expected;
    // Written as "within tolerance" so that a NaN component, for which the comparison is false,
    // ends in failure.
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not within " << tolerance << " of (" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tolerance = 1e-5f) {
    // Widening to Vector3 reuses the check above; both sides widen alike, so z adds no difference.
    return Near(Vector3(actual), Vector3(expected), tolerance);
}

/// Compares what the rotations do (q and -q are the same rotation) rather than their components.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolerance = 1e-4f) {
    // A rotation is fully determined by where it sends the three axes, so agreement on these is
    // enough.
    for (const Vector3& axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        const auto result = Near(actual * axis, expected * axis, tolerance);
        if (!result) return result;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test
