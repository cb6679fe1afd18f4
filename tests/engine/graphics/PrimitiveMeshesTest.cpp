// The built-in shapes: closed, outward facing, unit sized and shared.
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/PrimitiveMeshes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Used for the volumes of the round shapes, whose radius is half a unit.
constexpr float kPi = std::numbers::pi_v<float>;

// Positive when the triangles face outward (clockwise seen from outside).
float SignedVolume(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    float volume = 0.0f;
    // The bound keeps all three indices inside the array: a leftover of one or two is skipped, and
    // an empty mesh gives 0.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3& a = v[static_cast<std::size_t>(t[i])];
        const Vector3& b = v[static_cast<std::size_t>(t[i + 1])];
        const Vector3& c = v[static_cast<std::size_t>(t[i + 2])];
        // Each triangle spans a tetrahedron with the origin, and the signed volumes of a closed
        // mesh add up to what it encloses. For a = (1,0,0), b = (0,1,0), c = (0,0,1) the cross
        // product is (1,1,1), its dot with a is 1, and the share is 1/6.
        volume += Vector3::Dot(a, Vector3::Cross(b - a, c - a)) / 6.0f;
    }
    return volume;
}

TEST(PrimitiveMeshesTest, ShapesAreUnitSizedClosedAndFaceOutward) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
        float volume;  // of the solid; 0 for the flat quad
        // Relative, since the measured volume is divided by the expected one: 0.03 allows three
        // percent for flat facets standing in for a curve.
        float tolerance;
    };
    // With radius 0.5 a sphere holds 4/3 * pi * 0.125 = pi/6 and a cylinder of height 1 holds
    // pi/4. The capsule is 2 high: that cylinder plus two half spheres.
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}, 1.0f, 1e-5f},
        {PrimitiveType::Sphere, {1, 1, 1}, kPi / 6.0f, 0.03f},
        {PrimitiveType::Cylinder, {1, 1, 1}, kPi / 4.0f, 0.02f},
        {PrimitiveType::Capsule, {1, 2, 1}, kPi / 4.0f + kPi / 6.0f, 0.03f},
        {PrimitiveType::Quad, {1, 1, 0}, 0.0f, 1e-5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const std::shared_ptr<Mesh>& mesh = PrimitiveMeshes::Get(c.type);
        ASSERT_NE(mesh, nullptr);
        ASSERT_FALSE(mesh->Triangles().empty());
        // Normals and texture coordinates are matched to vertices by index, so the three arrays
        // must be equally long; the loop below relies on it.
        EXPECT_EQ(mesh->Normals().size(), mesh->Vertices().size());
        EXPECT_EQ(mesh->Uv().size(), mesh->Vertices().size());
        const Bounds& b = mesh->GetBounds();
        EXPECT_NEAR(Vector3::Distance(b.center, Vector3::zero()), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Distance(b.size(), c.size), 0.0f, 1e-5f);
        const float volume = SignedVolume(*mesh);
        // The quad encloses nothing and would divide by zero; its facing is checked through its
        // normals after the loop.
        if (c.volume > 0.0f) {
            EXPECT_NEAR(volume / c.volume, 1.0f, c.tolerance);
        }
        // Every face agrees with its vertices' normals, which are unit long.
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        const auto& t = mesh->Triangles();
        // Counted rather than checked one by one, so a wrongly wound shape gives one failure and
        // not one for each triangle.
        int disagreeing = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const auto ia = static_cast<std::size_t>(t[i]), ib = static_cast<std::size_t>(t[i + 1]),
                       ic = static_cast<std::size_t>(t[i + 2]);
            const Vector3 face = Vector3::Cross(v[ib] - v[ia], v[ic] - v[ia]);
            // The sum of the three corner normals stands for the surface direction. A triangle
            // without area has a zero cross product and counts as disagreeing too, because of the
            // `<=`.
            if (Vector3::Dot(face, n[ia] + n[ib] + n[ic]) <= 0.0f) ++disagreeing;
        }
        EXPECT_EQ(disagreeing, 0);
        for (const Vector3& normal : n) EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-4f);
        for (const Vector2& uv : mesh->Uv()) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
    }
    // The quad faces the camera, which looks along +z.
    for (const Vector3& normal : PrimitiveMeshes::Get(PrimitiveType::Quad)->Normals())
        EXPECT_EQ(normal, Vector3(0, 0, -1));
}

TEST(PrimitiveMeshesTest, EachShapeIsBuiltOnceAndShared) {
    // Raw pointers are compared because identity matters here: an equal but separate mesh must not
    // pass.
    const Mesh* cube = PrimitiveMeshes::Get(PrimitiveType::Cube).get();
    EXPECT_EQ(PrimitiveMeshes::Get(PrimitiveType::Cube).get(), cube);
    EXPECT_NE(PrimitiveMeshes::Get(PrimitiveType::Sphere).get(), cube);
    EXPECT_EQ(PrimitiveMeshes::Get(PrimitiveType::None), nullptr);
    // Values outside the enum, above and below, must give null just as None does.
    EXPECT_EQ(PrimitiveMeshes::Get(static_cast<PrimitiveType>(99)), nullptr);
    EXPECT_EQ(PrimitiveMeshes::Get(static_cast<PrimitiveType>(-1)), nullptr);
    // A built copy is its own.
    EXPECT_NE(PrimitiveMeshes::Build(PrimitiveType::Cube).get(), cube);
}

TEST(PrimitiveMeshesTest, AFilterDrawsItsOwnMeshBeforeItsPrimitive) {
    // Create is not told a world, so one has to exist before it is called.
    World world;
    MeshFilter& filter = *GameObject::Create("Shape")->AddComponent<MeshFilter>();
    EXPECT_EQ(filter.DrawnMesh(), nullptr);
    filter.primitive = PrimitiveType::Cylinder;
    EXPECT_EQ(filter.DrawnMesh(), PrimitiveMeshes::Get(PrimitiveType::Cylinder));
    auto own = std::make_shared<Mesh>();
    // The primitive is still Cylinder here, so the result shows which of the two wins when both
    // are set.
    filter.SetSharedMesh(own);
    EXPECT_EQ(filter.DrawnMesh(), own);
}

}  // namespace
}  // namespace engine
