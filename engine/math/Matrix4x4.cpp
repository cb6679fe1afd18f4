/*
 * Builds, combines, inverts and applies 4x4 transforms held as sixteen floats in column order.
 * Element access by index or by row and column is range-checked and throws, and the row and column
 * accessors are built on it, while the product and the inverse's determinants read the storage or
 * fields directly. Translate, Rotate, Scale and LookAt all go through TRS, and the two projections
 * fill in single fields. Since vectors are columns, the right-hand factor of a product acts first.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

void CheckIndex(int index, int count, const char* what) {
    if (index < 0 || index >= count) throw std::out_of_range(what);
}

}  // namespace

float Matrix4x4::operator[](int index) const {
    CheckIndex(index, 16, "Matrix4x4 index out of range");
    // Treats the sixteen fields as one array starting at m00, so this depends on their declaration
    // order in the class. Reordering or inserting fields there would change what each index means.
    return (&m00)[index];
}

float& Matrix4x4::operator[](int index) {
    CheckIndex(index, 16, "Matrix4x4 index out of range");
    return (&m00)[index];
}

float Matrix4x4::operator()(int row, int column) const {
    // Row and column are checked separately because a bad pair can still give a valid index: row
    // 4, column 0 would silently read index 4, which is m01.
    CheckIndex(row, 4, "Matrix4x4 row out of range");
    CheckIndex(column, 4, "Matrix4x4 column out of range");
    // For row 1, column 2 the index is 1 + 2 * 4 = 9, which is m12.
    return (*this)[row + column * 4];
}

float& Matrix4x4::operator()(int row, int column) {
    CheckIndex(row, 4, "Matrix4x4 row out of range");
    CheckIndex(column, 4, "Matrix4x4 column out of range");
    return (*this)[row + column * 4];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index, 4, "Matrix4x4 column out of range");
    const Matrix4x4& m = *this;
    return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

// Elements of a row lie four slots apart: row 1 reads indices 1, 5, 9 and 13.
Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index, 4, "Matrix4x4 row out of range");
    const Matrix4x4& m = *this;
    return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    // Checked before the first write, so a bad index leaves the matrix unchanged. SetRow does the
    // same.
    CheckIndex(index, 4, "Matrix4x4 column out of range");
    Matrix4x4& m = *this;
    m(0, index) = column.x;
    m(1, index) = column.y;
    m(2, index) = column.z;
    m(3, index) = column.w;
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    CheckIndex(index, 4, "Matrix4x4 row out of range");
    Matrix4x4& m = *this;
    m(index, 0) = row.x;
    m(index, 1) = row.y;
    m(index, 2) = row.z;
    m(index, 3) = row.w;
}

// Writes the product T * R * S directly: the first three columns are the rotated axes, each
// stretched by its own scale component, and the last is the position. A scale component of 0 gives
// a zero column, and Inverse then returns the zero matrix.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const Vector3 right = rotation * Vector3::right() * scale.x;
    const Vector3 up = rotation * Vector3::up() * scale.y;
    const Vector3 forward = rotation * Vector3::forward() * scale.z;
    return {{right.x, right.y, right.z, 0.0f},
            {up.x, up.y, up.z, 0.0f},
            {forward.x, forward.y, forward.z, 0.0f},
            {position.x, position.y, position.z, 1.0f}};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) { return TRS(offset, Quaternion::identity(), Vector3::one()); }

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) { return TRS(Vector3::zero(), rotation, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) { return TRS(Vector3::zero(), Quaternion::identity(), scale); }

// Needs zNear and zFar to differ, and a nonzero aspect and angle. With near 1 and far 3, m22 is -2
// and m23 is -3: view z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical angle; 90 degrees gives 1, and a narrower angle gives a
    // larger value and so magnifies.
    const float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 m;
    m.m00 = f / aspect;
    m.m11 = f;
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zFar * zNear / depth;
    // Puts -z into w, so the later divide by w makes distant things smaller. m33 must stay 0 for
    // this, which is why the matrix starts from zero and not from identity.
    m.m32 = -1.0f;
    return m;
}

// Each pair of bounds must differ. With left 0 and right 4, m00 is 0.5 and m03 is -1, so x = 0
// maps to -1 and x = 4 to 1. The last row stays that of the identity, so w remains 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    // Negative because visible points have negative view z: with near 1 and far 3, z = -1 gives 1
    // - 2 = -1 and z = -3 gives 1.
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // The z axis points at the target, whereas Perspective looks down -z, so the inverse of this
    // matrix needs its z flipped before it can serve as a view matrix there.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion via 2x2 sub-determinants of the top and bottom row pairs.
    const Matrix4x4& m = *this;
    // s0 to s5 come from rows 0 and 1, c0 to c5 from rows 2 and 3. Each s pairs in the determinant
    // with the c that uses the other two columns: s0 takes columns 0 and 1, c5 columns 2 and 3.
    const float s0 = m00 * m11 - m10 * m01;
    const float s1 = m00 * m12 - m10 * m02;
    const float s2 = m00 * m13 - m10 * m03;
    const float s3 = m01 * m12 - m11 * m02;
    const float s4 = m01 * m13 - m11 * m03;
    const float s5 = m02 * m13 - m12 * m03;
    const float c5 = m22 * m33 - m32 * m23;
    const float c4 = m21 * m33 - m31 * m23;
    const float c3 = m21 * m32 - m31 * m22;
    const float c2 = m20 * m33 - m30 * m23;
    const float c1 = m20 * m32 - m30 * m22;
    const float c0 = m20 * m31 - m30 * m21;
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The test is for exact zero, so a nearly singular matrix is still inverted, with large
    // values. An infinite or NaN determinant also gives the zero matrix instead of spreading
    // through the result.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    const float inv = 1.0f / det;

    Matrix4x4 r;
    // Each element is a signed cofactor, taken from the transposed position, times 1 / det. Result
    // columns 0 and 1 use the c terms, columns 2 and 3 the s terms. For a scale of 2 on all axes,
    // s0 = 4, c5 = 2 and det = 8, so this element is 2 * 2 / 8 = 0.5.
    r(0, 0) = (m.m11 * c5 - m.m12 * c4 + m.m13 * c3) * inv;
    r(0, 1) = (-m.m01 * c5 + m.m02 * c4 - m.m03 * c3) * inv;
    r(0, 2) = (m.m31 * s5 - m.m32 * s4 + m.m33 * s3) * inv;
    r(0, 3) = (-m.m21 * s5 + m.m22 * s4 - m.m23 * s3) * inv;
    r(1, 0) = (-m.m10 * c5 + m.m12 * c2 - m.m13 * c1) * inv;
    r(1, 1) = (m.m00 * c5 - m.m02 * c2 + m.m03 * c1) * inv;
    r(1, 2) = (-m.m30 * s5 + m.m32 * s2 - m.m33 * s1) * inv;
    r(1, 3) = (m.m20 * s5 - m.m22 * s2 + m.m23 * s1) * inv;
    r(2, 0) = (m.m10 * c4 - m.m11 * c2 + m.m13 * c0) * inv;
    r(2, 1) = (-m.m00 * c4 + m.m01 * c2 - m.m03 * c0) * inv;
    r(2, 2) = (m.m30 * s4 - m.m31 * s2 + m.m33 * s0) * inv;
    r(2, 3) = (-m.m20 * s4 + m.m21 * s2 - m.m23 * s0) * inv;
    r(3, 0) = (-m.m10 * c3 + m.m11 * c1 - m.m12 * c0) * inv;
    r(3, 1) = (m.m00 * c3 - m.m01 * c1 + m.m02 * c0) * inv;
    r(3, 2) = (-m.m30 * s3 + m.m31 * s1 - m.m32 * s0) * inv;
    r(3, 3) = (m.m20 * s3 - m.m21 * s1 + m.m22 * s0) * inv;
    return r;
}

// The constructor takes columns, so handing it the rows swaps the two.
Matrix4x4 Matrix4x4::Transpose() const { return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)}; }

// Uses the same expansion as Inverse; a change to the terms or signs must be made in both. The
// result is negative when the transform mirrors, as with one negative scale component.
float Matrix4x4::Determinant() const {
    const float s0 = m00 * m11 - m10 * m01;
    const float s1 = m00 * m12 - m10 * m02;
    const float s2 = m00 * m13 - m10 * m03;
    const float s3 = m01 * m12 - m11 * m02;
    const float s4 = m01 * m13 - m11 * m03;
    const float s5 = m02 * m13 - m12 * m03;
    const float c5 = m22 * m33 - m32 * m23;
    const float c4 = m21 * m33 - m31 * m23;
    const float c3 = m21 * m32 - m31 * m22;
    const float c2 = m20 * m33 - m30 * m23;
    const float c1 = m20 * m32 - m30 * m22;
    const float c0 = m20 * m31 - m30 * m21;
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// Exact, so a product that is identity apart from rounding gives false; operator== against
// identity() allows for small errors.
bool Matrix4x4::IsIdentity() const { return Equals(identity()); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
    // For an affine matrix w is 1 and the divide changes nothing. A point that ends up with w = 0,
    // such as one at view z = 0 under Perspective, gives non-finite components.
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Element (row, column) lies at row + column * 4. Indexed without the checked operator: every
    // transform's world matrix is a product, and the checks were most of a moving level's frame.
    const float* x = &a.m00;
    const float* y = &b.m00;
    // The product is built in a local, so assigning it back to one of the factors, as in m = m *
    // n, does not disturb the inputs during the loops.
    Matrix4x4 r;
    float* out = &r.m00;
    for (int column = 0; column < 4; ++column) {
        const float* yc = y + column * 4;
        for (int row = 0; row < 4; ++row) {
            // Row of a, stepping four slots at a time, times the current column of b, whose four
            // elements are adjacent.
            out[row + column * 4] = x[row] * yc[0] + x[row + 4] * yc[1] + x[row + 8] * yc[2] + x[row + 12] * yc[3];
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {
        m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
        m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool Matrix4x4::Equals(const Matrix4x4& other) const {
    for (int i = 0; i < 16; ++i) {
        // A NaN element differs even from itself, so a matrix containing one does not equal its
        // own copy.
        if ((*this)[i] != other[i]) return false;
    }
    return true;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i) {
        if (!(a.GetColumn(i) == b.GetColumn(i))) return false;
    }
    return true;
}

}  // namespace engine
