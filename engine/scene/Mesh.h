#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Asset.h"

namespace engine {

template <class T>
class Fields;

/// Triangle geometry shared by renderers and mesh colliders. Triangles are
/// index triples into the vertices, front faces wound clockwise. Every change
/// bumps Version(), so users that copy the data can notice.
class Mesh : public Asset {
public:
    static void Describe(Fields<Mesh>& f);

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    /// Also recalculates the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    const std::vector<int>& Triangles() const { return triangles_; }
    /// Refused (with an error, the old triangles kept) when the count is not a
    /// multiple of three or an index lies outside the vertices.
    bool SetTriangles(std::vector<int> triangles);

    const std::vector<Vector3>& Normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& Uv() const { return uv_; }
    void SetUv(std::vector<Vector2> uv);
    const std::vector<Color>& Colors() const { return colors_; }
    void SetColors(std::vector<Color> colors);

    /// The same as the setters above, copying into the room the mesh already
    /// has: a mesh refilled every frame at one size allocates nothing.
    void CopyVertices(std::span<const Vector3> vertices);
    bool CopyTriangles(std::span<const int> triangles);
    void CopyNormals(std::span<const Vector3> normals);
    void CopyUv(std::span<const Vector2> uv);
    void CopyColors(std::span<const Color> colors);
    void CopyColors(std::span<const Color32> colors);

    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds);

    /// Per-vertex normals from the faces that use each vertex, weighted by
    /// face area; vertices that are split (same position, other index) stay
    /// split, so hard edges stay hard.
    void RecalculateNormals();
    void RecalculateBounds();
    /// Removes every vertex, triangle and attribute.
    void Clear();

    std::uint64_t Version() const { return version_; }

private:
    bool TrianglesValid(std::span<const int> triangles) const;

    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
