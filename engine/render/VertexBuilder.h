#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderVertex.h"

namespace engine {

class Mesh;

/// Turns a mesh into render vertices: missing normals are made from the
/// faces, missing colours are white, missing texture coordinates zero.
class VertexBuilder {
public:
    /// Appends the mesh, moved by `toWorld` when given (normals by its
    /// inverse transpose); indices are offset by the vertices already there.
    /// A mirroring matrix has its triangles turned so fronts stay fronts.
    static void Append(const Mesh& mesh, const Matrix4x4* toWorld, std::vector<RenderVertex>& vertices,
                       std::vector<std::uint32_t>& indices);
    /// The first half of Append, what does not depend on the matrix: appends the mesh's vertices with
    /// their colours converted and their normals as the mesh has them (summed from the faces when it
    /// has none), not yet unit.
    static void Prepare(const Mesh& mesh, std::vector<RenderVertex>& vertices);
    /// Append from the mesh's vertices as Prepare made them: the same vertices and indices.
    static void AppendPrepared(std::span<const RenderVertex> prepared, const Mesh& mesh, const Matrix4x4* toWorld,
                               std::vector<RenderVertex>& vertices, std::vector<std::uint32_t>& indices);
    /// AppendPrepared into rooms kept from frame to frame, written from `vertices[used]` and
    /// `indices[usedIndices]` on (both advance past what was written; the rooms grow only past the most they
    /// held): each vertex goes from `prepared` to its place moved, in one pass.
    static void WritePrepared(std::span<const RenderVertex> prepared, const Mesh& mesh, const Matrix4x4& toWorld,
                              std::vector<RenderVertex>& vertices, std::size_t& used,
                              std::vector<std::uint32_t>& indices, std::size_t& usedIndices);
    /// The same triangles with only their positions, moved by `toWorld`, for a depth-only draw, written from
    /// `positions[used]` and `indices[usedIndices]` on; both advance past what was written. The two rooms
    /// grow only past the most they held, so a depth batch made every frame writes what it draws and nothing
    /// more.
    static void WritePositions(const Mesh& mesh, const Matrix4x4& toWorld, std::vector<Vector3>& positions,
                               std::size_t& used, std::vector<std::uint32_t>& indices, std::size_t& usedIndices);
    /// The inverse transpose of the matrix's rotation and scale, column-major 3x3.
    static void NormalMatrix(const Matrix4x4& m, float out[9]);
};

}  // namespace engine
