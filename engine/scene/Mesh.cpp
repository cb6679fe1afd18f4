/*
 * Holds triangle geometry and keeps its bounds and version in step with the arrays. Setters take
 * over a vector, the Copy variants refill the existing storage, and both raise the version once
 * per accepted change. Triangles are checked against the vertices present at that moment, so
 * vertices have to go in first.
 */
#include "engine/scene/Mesh.h"

#include <string>
#include <utility>

#include "engine/runtime/Log.h"
#include "engine/scene/Fields.h"

namespace engine {

void Mesh::Describe(Fields<Mesh>& f) {
    f("vertices", &Mesh::vertices_);
    f("triangles", &Mesh::triangles_);
    f("normals", &Mesh::normals_);
    f("uv", &Mesh::uv_);
    f("colors", &Mesh::colors_);
}

// The version is raised inside RecalculateBounds, so it isn't raised again here.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
}

bool Mesh::TrianglesValid(std::span<const int> triangles) const {
    // Seven indices leave a remainder of 1 and are refused; an empty list passes and leaves the
    // mesh without triangles.
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh triangles refused: " + std::to_string(triangles.size()) + " indices are not whole triangles");
        return false;
    }
    for (const int index : triangles) {
        // With 4 vertices the indices 0 to 3 pass and 4 is refused.
        if (index < 0 || index >= VertexCount()) {
            Log::Error("Mesh triangles refused: index " + std::to_string(index) + " is outside the " +
                       std::to_string(VertexCount()) + " vertices");
            return false;
        }
    }
    return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    // Checked before anything is moved, so a refusal leaves both the old triangles and the version
    // as they were.
    if (!TrianglesValid(triangles)) return false;
    triangles_ = std::move(triangles);
    ++version_;
    return true;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::SetUv(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    ++version_;
}

void Mesh::CopyVertices(std::span<const Vector3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    RecalculateBounds();
}

bool Mesh::CopyTriangles(std::span<const int> triangles) {
    if (!TrianglesValid(triangles)) return false;
    triangles_.assign(triangles.begin(), triangles.end());
    ++version_;
    return true;
}

void Mesh::CopyNormals(std::span<const Vector3> normals) {
    normals_.assign(normals.begin(), normals.end());
    ++version_;
}

void Mesh::CopyUv(std::span<const Vector2> uv) {
    uv_.assign(uv.begin(), uv.end());
    ++version_;
}

void Mesh::CopyColors(std::span<const Color> colors) {
    colors_.assign(colors.begin(), colors.end());
    ++version_;
}

void Mesh::CopyColors(std::span<const Color32> colors) {
    // assign converts element by element, so the mesh stores Color whichever overload filled it.
    colors_.assign(colors.begin(), colors.end());
    ++version_;
}

// Bounds given here last until the vertices are next set, or until RecalculateBounds or Clear
// runs.
void Mesh::SetBounds(const Bounds& bounds) {
    bounds_ = bounds;
    ++version_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size(), Vector3::zero());
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const auto a = static_cast<std::size_t>(triangles_[i]);
        const auto b = static_cast<std::size_t>(triangles_[i + 1]);
        const auto c = static_cast<std::size_t>(triangles_[i + 2]);
        // Unnormalised, so that each face counts by its area.
        const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product's length is twice the face's area: a right triangle with legs of 1
        // adds a vector of length 1, one with legs of 2 adds length 4 and so pulls the shared
        // normal four times as hard.
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    // Only the direction of the sum is wanted; its length was just the weight.
    for (Vector3& n : sums) n = n.Normalized();
    normals_ = std::move(sums);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        // Starts from a real vertex instead of zero: a mesh spanning x 5 to 7 would otherwise get
        // bounds reaching back to the origin.
        Vector3 lo = vertices_[0];
        Vector3 hi = vertices_[0];
        for (const Vector3& v : vertices_) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_.SetMinMax(lo, hi);
    }
    // Outside the branch, so that emptying the vertices counts as a change too.
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    bounds_ = Bounds();
    ++version_;
}

}  // namespace engine
