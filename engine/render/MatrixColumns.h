#pragma once

#include <cstring>

#include "engine/math/Matrix4x4.h"

namespace engine {

/// Four floats side by side (the compiler's vector extension: one register on x86-64).
using FloatLanes = float __attribute__((vector_size(16)));

/// Four floats from memory, in order.
inline FloatLanes LoadLanes(const float* first) {
    FloatLanes v;
    std::memcpy(&v, first, sizeof v);
    return v;
}

/// A matrix's columns side by side: in each lane `c0 * x + c1 * y + c2 * z + c3` is the very sum of
/// Matrix4x4::MultiplyPoint3x4's row and `c0 * x + c1 * y + c2 * z` that of MultiplyVector's, the same
/// operations in the same order, so a point or a direction moves to the same bits, a row a lane.
class MatrixColumns {
public:
    explicit MatrixColumns(const Matrix4x4& m)
        : c0(LoadLanes(&m.m00)), c1(LoadLanes(&m.m01)), c2(LoadLanes(&m.m02)), c3(LoadLanes(&m.m03)) {}

    FloatLanes MovePoint(float x, float y, float z) const { return c0 * x + c1 * y + c2 * z + c3; }
    FloatLanes MoveVector(float x, float y, float z) const { return c0 * x + c1 * y + c2 * z; }

    FloatLanes c0, c1, c2, c3;
};

}  // namespace engine
