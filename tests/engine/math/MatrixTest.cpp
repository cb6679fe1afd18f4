/*
 * Checks Matrix4x4: storage layout, composition, inversion, and the projection and look-at
 * builders. The tests mostly push known points or directions through a matrix and compare the
 * results with Near; whole matrices are compared with NearMatrix. The conventions they pin depend
 * on each other: elements are stored by column, vectors multiply on the right, and translation
 * sits in the last column.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;

bool NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f) {
    // The flat index visits all elements, and the allowed error is absolute, not scaled to their
    // size.
    for (int i = 0; i < 16; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

TEST(MatrixTest, TrsPlacesScalesAndRotates) {
    const Matrix4x4 m =
        Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, Quaternion::AngleAxis(90.0f, Vector3::up()), {2.0f, 2.0f, 2.0f});
    // right * 2 = (2, 0, 0), turned onto back, then moved.
    EXPECT_TRUE(Near(m.MultiplyPoint({1.0f, 0.0f, 0.0f}), {1.0f, 2.0f, 1.0f}));
    // Forward doubled is (0, 0, 2), which the quarter turn sends to (2, 0, 0); adding the position
    // gives (3, 2, 3).
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({0.0f, 0.0f, 1.0f}), {3.0f, 2.0f, 3.0f}));
    // Directions ignore the translation, so the same input stays at (2, 0, 0).
    EXPECT_TRUE(Near(m.MultiplyVector({0.0f, 0.0f, 1.0f}), {2.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::zero()), {1.0f, 2.0f, 3.0f}));
}

TEST(MatrixTest, StorageIsColumnMajor) {
    const Matrix4x4 m = Matrix4x4::Translate({5.0f, 6.0f, 7.0f});
    EXPECT_EQ(m.m03, 5.0f);
    // The index is row + 4 * column, so row 0 of column 3 is 0 + 12.
    EXPECT_EQ(m[12], 5.0f);
    // Reads through the first element's address to check the memory layout itself, not only the
    // indexing operator.
    EXPECT_EQ((&m.m00)[13], 6.0f);
    EXPECT_EQ(m(2, 3), 7.0f);
    EXPECT_TRUE(m.GetColumn(3).Equals({5.0f, 6.0f, 7.0f, 1.0f}));
    EXPECT_TRUE(m.GetRow(0).Equals({1.0f, 0.0f, 0.0f, 5.0f}));
    EXPECT_THROW(m[16], std::out_of_range);
    EXPECT_THROW(m(0, 4), std::out_of_range);
    EXPECT_THROW(m.GetColumn(-1), std::out_of_range);
}

TEST(MatrixTest, SetColumnAndRowAndTranspose) {
    Matrix4x4 m = Matrix4x4::identity();
    m.SetColumn(1, {1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_EQ(m.m01, 1.0f);
    EXPECT_EQ(m.m31, 4.0f);
    // Row 2 crosses the column set above, so the shared element m21 changes from 3 to 8.
    m.SetRow(2, {9.0f, 8.0f, 7.0f, 6.0f});
    EXPECT_EQ(m.m20, 9.0f);
    EXPECT_EQ(m.m23, 6.0f);
    const Matrix4x4 t = m.Transpose();
    EXPECT_TRUE(t.GetRow(1).Equals(m.GetColumn(1)));
    EXPECT_EQ(t.m32, m.m23);
}

TEST(MatrixTest, InverseRoundTrips) {
    const Matrix4x4 cases[] = {
        Matrix4x4::TRS({1.0f, -2.0f, 3.0f}, Quaternion::Euler(10.0f, 20.0f, 30.0f), {1.0f, 2.0f, 0.5f}),
        Matrix4x4::TRS({-40.0f, 0.5f, 12.0f}, Quaternion::Euler(-80.0f, 135.0f, 5.0f), {3.0f, 3.0f, 3.0f}),
        Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 1000.0f),
        Matrix4x4::Ortho(-4.0f, 4.0f, -3.0f, 3.0f, 0.1f, 50.0f),
    };
    const Vector3 p(0.7f, -1.3f, 2.1f);
    for (const auto& m : cases) {
        // Both orders are tested. The tolerance is looser than the default because rounding errors
        // build up through inversion and multiplication.
        EXPECT_TRUE(NearMatrix(m * m.Inverse(), Matrix4x4::identity(), 1e-4f));
        EXPECT_TRUE(NearMatrix(m.Inverse() * m, Matrix4x4::identity(), 1e-4f));
        // MultiplyPoint divides by w, so a point also survives the round trip through the
        // perspective matrix.
        EXPECT_TRUE(Near(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f));
    }
    // A zero scale on one axis makes the determinant 0; the inverse is then the zero matrix, not
    // an exception.
    EXPECT_TRUE(Matrix4x4::Scale({1.0f, 0.0f, 1.0f}).Inverse().Equals(Matrix4x4::zero()));
}

TEST(MatrixTest, ProductComposesTransforms) {
    EXPECT_TRUE(NearMatrix(Matrix4x4::Translate({1.0f, 2.0f, 3.0f}) * Matrix4x4::Translate({4.0f, 5.0f, 6.0f}),
                           Matrix4x4::Translate({5.0f, 7.0f, 9.0f})));
    const Quaternion a = Quaternion::Euler(30.0f, 0.0f, 10.0f);
    const Quaternion b = Quaternion::Euler(0.0f, 70.0f, -20.0f);
    // Matrix and quaternion products use the same order, with the right-hand rotation applied
    // first.
    EXPECT_TRUE(NearMatrix(Matrix4x4::Rotate(a) * Matrix4x4::Rotate(b), Matrix4x4::Rotate(a * b)));
    const Vector3 pos(1.0f, 2.0f, 3.0f);
    const Quaternion rot = Quaternion::Euler(15.0f, 25.0f, 35.0f);
    const Vector3 scale(2.0f, 3.0f, 4.0f);
    // Read from the right: scale, then rotate, then move. Another order would also scale or rotate
    // the position.
    EXPECT_TRUE(NearMatrix(Matrix4x4::TRS(pos, rot, scale),
                           Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale)));
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(scale).Determinant(), 24.0f);
    EXPECT_TRUE(Matrix4x4::identity().IsIdentity());
}

TEST(MatrixTest, VectorProductUsesW) {
    const Matrix4x4 m = Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
    // With w = 0 the translation column is multiplied away, so the vector is treated as a
    // direction.
    EXPECT_TRUE((m * Vector4(1.0f, 1.0f, 1.0f, 0.0f)).Equals({1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_TRUE((m * Vector4(1.0f, 1.0f, 1.0f, 1.0f)).Equals({2.0f, 3.0f, 4.0f, 1.0f}));
}

TEST(MatrixTest, PerspectiveMapsFrustumToClipCube) {
    // fov 90 gives f = 1; near 1 and far 11.
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 11.0f);
    // The view looks along -z, and depth runs from -1 at the near plane to 1 at the far plane.
    EXPECT_TRUE(Near(p.MultiplyPoint({0.0f, 0.0f, -1.0f}), {0.0f, 0.0f, -1.0f}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0.0f, 0.0f, -11.0f}), {0.0f, 0.0f, 1.0f}));
    // z_clip = -1.2 * -2 - 2.2 = 0.2 and w = 2.
    EXPECT_TRUE(Near(p.MultiplyPoint({2.0f, 1.0f, -2.0f}), {0.5f, 0.5f, 0.1f}));
    // These two entries make w equal to -z, which is what shrinks distant points after the
    // division.
    EXPECT_EQ(p.m32, -1.0f);
    EXPECT_EQ(p.m33, 0.0f);
}

TEST(MatrixTest, OrthoMapsBoxToClipCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(-2.0f, 2.0f, -1.0f, 1.0f, 0.5f, 10.0f);
    EXPECT_TRUE(Near(o.MultiplyPoint({2.0f, 1.0f, -0.5f}), {1.0f, 1.0f, -1.0f}));
    EXPECT_TRUE(Near(o.MultiplyPoint({-2.0f, -1.0f, -10.0f}), {-1.0f, -1.0f, 1.0f}));
    // Depth is linear here, unlike in perspective: 5.25 is midway between 0.5 and 10, so it maps
    // to 0.
    EXPECT_TRUE(Near(o.MultiplyPoint({0.0f, 0.5f, -5.25f}), {0.0f, 0.5f, 0.0f}));
}

TEST(MatrixTest, LookAtFacesTheTarget) {
    const Matrix4x4 m = Matrix4x4::LookAt({1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 10.0f}, Vector3::up());
    // The matrix places an object at the first point with its forward axis towards the second, so
    // one unit forward from (1, 2, 3) is (1, 2, 4). It isn't the inverse, as a view matrix would
    // be.
    EXPECT_TRUE(Near(m.MultiplyPoint({0.0f, 0.0f, 1.0f}), {1.0f, 2.0f, 4.0f}));
    const Matrix4x4 side = Matrix4x4::LookAt(Vector3::zero(), {5.0f, 0.0f, 0.0f}, Vector3::up());
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::up()), Vector3::up()));
}

}  // namespace
}  // namespace engine
