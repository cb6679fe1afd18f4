/*
 * Generates the built-in shapes as triangle meshes. Each shape function appends vertices and then
 * faces to a Builder, which fixes the winding from the normals, and Finish moves the lists into a
 * Mesh. Sphere and capsule share one routine that differs just in the rows it is given. Build
 * makes a new mesh per call; Get hands out meshes that are built once and kept for the rest of the
 * run.
 */
#include "engine/graphics/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// Rings of vertices have one more than this, 25, because the first position is repeated at the end
// with u = 1 instead of 0. Without the repeat the last strip would run the texture backwards.
constexpr int kSegments = 24;  // around the round shapes
constexpr int kRings = 12;     // pole to pole on the sphere

// Collects one mesh. The first three lists run in parallel, one entry per vertex, and triangles
// holds indices into them, three per face.
struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    // Returns the index of the new vertex, which callers keep to name it in faces.
    int Add(Vector3 p, Vector3 n, Vector2 t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<int>(vertices.size()) - 1;
    }
    // Front faces are clockwise seen from outside, which is when
    // Cross(b - a, c - a) points along the normal; flipped here where the
    // generating loops happen to run the other way round.
    void Triangle(int a, int b, int c) {
        const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b), ic = static_cast<std::size_t>(c);
        const Vector3 face = Vector3::Cross(vertices[ib] - vertices[ia], vertices[ic] - vertices[ia]);
        const Vector3 outward = normals[ia] + normals[ib] + normals[ic];
        // For the quad shape, corners 0, 1, 2 give a face vector of +z while the normals sum to
        // -z, so the product is negative and the triangle is stored as 0, 2, 1. A degenerate
        // triangle gives 0 and keeps its order.
        if (Vector3::Dot(face, outward) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // The corners must go round the edge, in either direction, since the split is along a to c and
    // each half fixes its own winding.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the lists out, so a Builder makes one mesh. Vertices are set before the triangles that
    // index them.
    std::shared_ptr<Mesh> Finish() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUv(std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }
};

// Uses 24 vertices, not 8: the three faces that meet at a corner need different normals there,
// which gives the hard edges.
void AddCube(Builder& b) {
    // Each face: normal, then two axes across it.
    const std::array<std::array<Vector3, 3>, 6> faces{{
        {Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 1, 0}},
        {Vector3{-1, 0, 0}, Vector3{0, 0, -1}, Vector3{0, 1, 0}},
        {Vector3{0, 1, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1}},
        {Vector3{0, -1, 0}, Vector3{1, 0, 0}, Vector3{0, 0, -1}},
        {Vector3{0, 0, 1}, Vector3{-1, 0, 0}, Vector3{0, 1, 0}},
        {Vector3{0, 0, -1}, Vector3{1, 0, 0}, Vector3{0, 1, 0}},
    }};
    for (const auto& [n, u, v] : faces) {
        // The face's centre, half a unit out. For +x the first corner is (0.5, -0.5, -0.5), from u
        // along z and v along y.
        const Vector3 c = n * 0.5f;
        const int i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const int i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const int i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        const int i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
}

// Rows of vertices around y from the top pole down; `rowY` lifts each row
// (the capsule's two halves), `rowAngle` is the angle from the top.
void AddRound(Builder& b, const std::vector<float>& rowAngle, const std::vector<float>& rowLift, float totalHeight) {
    const int rows = static_cast<int>(rowAngle.size());
    // Indices are relative to what the builder already holds, so a shape can be added after
    // others.
    const int first = static_cast<int>(b.vertices.size());
    for (int r = 0; r < rows; ++r) {
        const float theta = rowAngle[static_cast<std::size_t>(r)];
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            Vector3 p = n * 0.5f;
            p.y += rowLift[static_cast<std::size_t>(r)];
            // The v coordinate follows height: a capsule's top is at y = 1 with a total height of
            // 2, giving 0.5 + 0.5 = 1, and its bottom gives 0.
            b.Add(p, n, {static_cast<float>(s) / kSegments, 0.5f + p.y / totalHeight});
        }
    }
    const int stride = kSegments + 1;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const int a = first + r * stride + s;
            const int c = first + (r + 1) * stride + s;
            if (r == 0) {
                b.Triangle(a, c, c + 1);  // the top pole's row is one point
            } else if (r + 2 == rows) {
                // In the last band the lower row is the bottom pole, so c and c + 1 coincide and
                // one triangle fills the segment.
                b.Triangle(a, c, a + 1);
            } else {
                b.Quad(a, c, c + 1, a + 1);
            }
        }
    }
}

// Makes 13 rows, both poles included, at steps of 15 degrees.
void AddSphere(Builder& b) {
    std::vector<float> angles, lifts;
    for (int r = 0; r <= kRings; ++r) {
        angles.push_back(std::numbers::pi_v<float> * static_cast<float>(r) / kRings);
        lifts.push_back(0.0f);
    }
    AddRound(b, angles, lifts, 1.0f);
}

// Rows 0 to 6 form the upper half ball and rows 6 to 12 the lower. The equator row is therefore
// added twice, at y = 0.5 and y = -0.5, and the band between the two copies is the straight wall.
void AddCapsule(Builder& b) {
    std::vector<float> angles, lifts;
    const int half = kRings / 2;
    for (int r = 0; r <= half; ++r) {
        angles.push_back(std::numbers::pi_v<float> * static_cast<float>(r) / kRings);
        lifts.push_back(0.5f);
    }
    for (int r = half; r <= kRings; ++r) {
        angles.push_back(std::numbers::pi_v<float> * static_cast<float>(r) / kRings);
        lifts.push_back(-0.5f);
    }
    AddRound(b, angles, lifts, 2.0f);
}

// The wall and the caps have their own vertices, because wall normals point sideways and cap
// normals along y.
void AddCylinder(Builder& b) {
    const int stride = kSegments + 1;
    const int side = static_cast<int>(b.vertices.size());
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? 0.5f : -0.5f;
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            const Vector3 n{std::cos(phi), 0.0f, std::sin(phi)};
            b.Add({n.x * 0.5f, y, n.z * 0.5f}, n, {static_cast<float>(s) / kSegments, y + 0.5f});
        }
    }
    for (int s = 0; s < kSegments; ++s) b.Quad(side + s, side + stride + s, side + stride + s + 1, side + s + 1);
    for (const float y : {0.5f, -0.5f}) {
        const Vector3 n{0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f};
        const int centre = b.Add({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            const float x = std::cos(phi), z = std::sin(phi);
            b.Add({x * 0.5f, y, z * 0.5f}, n, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
        }
        // The rim starts right after the centre vertex. The last step, s = 23, reaches centre +
        // 25, the repeated rim vertex.
        for (int s = 0; s < kSegments; ++s) b.Triangle(centre, centre + 1 + s, centre + 2 + s);
    }
}

void AddQuad(Builder& b) {
    const Vector3 n{0.0f, 0.0f, -1.0f};
    const int i0 = b.Add({-0.5f, -0.5f, 0.0f}, n, {0, 0});
    const int i1 = b.Add({0.5f, -0.5f, 0.0f}, n, {1, 0});
    const int i2 = b.Add({0.5f, 0.5f, 0.0f}, n, {1, 1});
    const int i3 = b.Add({-0.5f, 0.5f, 0.0f}, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMeshes::Build(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Cube:
            AddCube(b);
            break;
        case PrimitiveType::Sphere:
            AddSphere(b);
            break;
        case PrimitiveType::Cylinder:
            AddCylinder(b);
            break;
        case PrimitiveType::Quad:
            AddQuad(b);
            break;
        case PrimitiveType::Capsule:
            AddCapsule(b);
            break;
        // None and values outside the enum end here, with nothing built.
        default:
            return nullptr;
    }
    return b.Finish();
}

const std::shared_ptr<Mesh>& PrimitiveMeshes::Get(PrimitiveType type) {
    static const std::array<std::shared_ptr<Mesh>, 6> meshes = [] {
        std::array<std::shared_ptr<Mesh>, 6> made;
        // The first call builds all five shapes, and slot 0 stays null for None. A new shape needs
        // the 6 raised in the array types, in this loop and in the range check below.
        for (int i = 1; i < 6; ++i) made[static_cast<std::size_t>(i)] = Build(static_cast<PrimitiveType>(i));
        return made;
    }();
    // A static null, because the function returns a reference that has to outlive the call.
    static const std::shared_ptr<Mesh> none;
    const int index = static_cast<int>(type);
    if (index <= 0 || index >= 6) return none;
    return meshes[static_cast<std::size_t>(index)];
}

}  // namespace engine
