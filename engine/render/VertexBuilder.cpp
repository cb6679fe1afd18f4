/*
 * Packs meshes into shared vertex and index buffers in two stages. Prepare copies the attributes
 * in mesh space, summing face normals where the mesh has none; finishing then moves the vertices,
 * makes normals unit and offsets the indices. Append does both, while AppendPrepared and
 * WritePrepared only finish, so a mesh drawn many times can be prepared once. The Append functions
 * grow the vectors, whereas the Write functions fill them from a cursor and never shrink them.
 * WritePositions moves positions alone.
 */
#include "engine/render/VertexBuilder.h"

#include <cmath>
#include <cstring>
#include <span>

#include "engine/render/MatrixColumns.h"
#include "engine/scene/Mesh.h"

namespace engine {

// Nothing is divided by the determinant, so a matrix that flattens an axis still gives finite
// numbers. A scale of (2, 1, 1) yields the diagonal 1, 2, 2, which is the inverse transpose 0.5,
// 1, 1 times the determinant 2.
void VertexBuilder::NormalMatrix(const Matrix4x4& m, float out[9]) {
    // Cofactors of the upper 3x3 are the inverse transpose up to a scale,
    // and the shader normalises anyway.
    const float a = m.m00, b = m.m01, c = m.m02;
    const float d = m.m10, e = m.m11, f = m.m12;
    const float g = m.m20, h = m.m21, i = m.m22;
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Cofactors carry the determinant's sign, which would turn normals inside out under a
    // mirroring matrix. Mirroring x gives the diagonal 1, -1, -1, and s = -1 makes it -1, 1, 1.
    const float s = det < 0.0f ? -1.0f : 1.0f;
    // Column-major: out[col * 3 + row] = cofactor(row, col).
    out[0] = s * (e * i - f * h);
    out[3] = s * -(d * i - f * g);
    out[6] = s * (d * h - e * g);
    out[1] = s * -(b * i - c * h);
    out[4] = s * (a * i - c * g);
    out[7] = s * -(a * h - b * g);
    out[2] = s * (b * f - c * e);
    out[5] = s * -(a * f - c * d);
    out[8] = s * (a * e - b * d);
}

namespace {

/// Prepared vertices finished: moved (when kMoved) and their normals made unit, a vertex at a time, from
/// `from` into `to` (the same room, or another). `nm` is the normal matrix with three floats of padding, so
/// that its columns load whole.
template <bool kMoved>
void Finish(const RenderVertex* from, RenderVertex* to, std::size_t n, const Matrix4x4& toWorld,
            const float (&nm)[12]) {
    const MatrixColumns m(toWorld);
    // Columns lie three floats apart, so a load also takes in what follows its column; only lanes
    // 0 to 2 are used below.
    const FloatLanes n0 = LoadLanes(nm), n1 = LoadLanes(nm + 3), n2 = LoadLanes(nm + 6);
    for (const RenderVertex* end = from + n; from != end; ++from, ++to) {
        // `in` and `out` may be the same vertex, so positions and normals go through locals before
        // anything is written.
        const RenderVertex& in = *from;
        float x = in.nx, y = in.ny, z = in.nz;
        float px = in.px, py = in.py, pz = in.pz;
        if constexpr (kMoved) {
            const FloatLanes p = m.MovePoint(px, py, pz);
            px = p[0], py = p[1], pz = p[2];
            // Each lane nm[row] * x + nm[3 + row] * y + nm[6 + row] * z.
            const FloatLanes t = n0 * x + n1 * y + n2 * z;
            x = t[0], y = t[1], z = t[2];
        }
        const float len = std::sqrt(x * x + y * y + z * z);
        // A zero normal, as on a vertex that no triangle uses, stays as it is instead of becoming
        // NaN. The surface shader lights such a vertex as if it faced up.
        if (len > 1e-8f) {
            x /= len;
            y /= len;
            z /= len;
        }
        RenderVertex& out = *to;
        out.px = px, out.py = py, out.pz = pz;
        out.nx = x, out.ny = y, out.nz = z;
        out.u = in.u, out.v = in.v;
        out.color = in.color;
    }
}

/// Finishes `n` vertices from `from` into `to`; returns whether the matrix mirrors.
bool FinishInto(const RenderVertex* from, RenderVertex* to, std::size_t n, const Matrix4x4* toWorld) {
    // Without a matrix the vertices stay in mesh space, but their normals are still made unit. The
    // zero matrix is never read.
    if (!toWorld) {
        const float nm[12] = {};
        Finish<false>(from, to, n, Matrix4x4::identity(), nm);
        return false;
    }
    float nm[12] = {};
    VertexBuilder::NormalMatrix(*toWorld, nm);
    Finish<true>(from, to, n, *toWorld, nm);
    // A negative determinant means an odd number of flipped axes, which reverses the winding of
    // each triangle. Two flipped axes amount to a rotation and leave it alone.
    return toWorld->Determinant() < 0.0f;
}

/// The triangles offset by base and turned when mirrored, written to `out` (as many entries as `tris`; the
/// last, unfinished triangle's are zeros).
void WriteIndices(const std::vector<int>& tris, std::size_t base, bool mirrored, std::uint32_t* out) {
    std::size_t t = 0;
    // Tested as t + 2 because size() is unsigned: size() - 2 would wrap round on an empty list.
    for (; t + 2 < tris.size(); t += 3) {
        const auto a = static_cast<std::uint32_t>(base + static_cast<std::size_t>(tris[t]));
        const auto b = static_cast<std::uint32_t>(base + static_cast<std::size_t>(tris[t + 1]));
        const auto c = static_cast<std::uint32_t>(base + static_cast<std::size_t>(tris[t + 2]));
        out[t] = a;
        // Swapping two corners restores the winding that the mirroring reversed. Triangle 0, 1, 2
        // with base 10 becomes 10, 12, 11.
        out[t + 1] = mirrored ? c : b;
        out[t + 2] = mirrored ? b : c;
    }
    for (; t < tris.size(); ++t) out[t] = 0;
}

/// Finishes vertices[base, end) in place and appends the triangles.
void FinishAndIndex(const std::vector<int>& tris, const Matrix4x4* toWorld, std::size_t base,
                    std::vector<RenderVertex>& vertices, std::vector<std::uint32_t>& indices) {
    RenderVertex* at = vertices.data() + base;
    // Runs from `base` to the end of the vector, so this mesh's vertices must be the last ones
    // added.
    const bool mirrored = FinishInto(at, at, vertices.size() - base, toWorld);
    const std::size_t first = indices.size();
    indices.resize(first + tris.size());
    WriteIndices(tris, base, mirrored, indices.data() + first);
}

}  // namespace

void VertexBuilder::Prepare(const Mesh& mesh, std::vector<RenderVertex>& vertices) {
    const auto& pos = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uv = mesh.Uv();
    const auto& colors = mesh.Colors();
    const auto& tris = mesh.Triangles();
    const std::size_t base = vertices.size();
    const std::size_t n = pos.size();
    // An attribute counts only with exactly one entry per vertex. Otherwise the whole array is
    // ignored: normals are computed, texture coordinates become 0 and colours white.
    const bool hasNormals = normals.size() == n;
    const bool hasUv = uv.size() == n;
    const bool hasColors = colors.size() == n;

    vertices.resize(base + n);
    // Taken after the resize, which may move the buffer.
    RenderVertex* out = vertices.data() + base;
    for (std::size_t k = 0; k < n; ++k) {
        RenderVertex& v = out[k];
        v.px = pos[k].x;
        v.py = pos[k].y;
        v.pz = pos[k].z;
        if (hasNormals) {
            v.nx = normals[k].x;
            v.ny = normals[k].y;
            v.nz = normals[k].z;
        } else {
            // The sums below start from these zeros.
            v.nx = v.ny = v.nz = 0.0f;
        }
        if (hasUv) {
            v.u = uv[k].x;
            v.v = uv[k].y;
        } else {
            v.u = v.v = 0.0f;
        }
        v.color = hasColors ? Color32(colors[k]) : Color32{255, 255, 255, 255};
    }
    if (!hasNormals) {
        // Area-weighted face normals, as the mesh itself would make them.
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const auto ia = static_cast<std::size_t>(tris[t]);
            const auto ib = static_cast<std::size_t>(tris[t + 1]);
            const auto ic = static_cast<std::size_t>(tris[t + 2]);
            // The cross product is twice the triangle's area long, so larger faces weigh more:
            // legs of 2 and 3 at a right angle give length 6. The sums stay unnormalised until
            // Finish.
            const Vector3 face = Vector3::Cross(pos[ib] - pos[ia], pos[ic] - pos[ia]);
            for (std::size_t idx : {ia, ib, ic}) {
                RenderVertex& v = out[idx];
                v.nx += face.x;
                v.ny += face.y;
                v.nz += face.z;
            }
        }
    }
}

void VertexBuilder::Append(const Mesh& mesh, const Matrix4x4* toWorld, std::vector<RenderVertex>& vertices,
                           std::vector<std::uint32_t>& indices) {
    // Taken before the vertices are added, as it is where this mesh starts. After 24 earlier
    // vertices, the mesh's index 0 becomes 24.
    const std::size_t base = vertices.size();
    Prepare(mesh, vertices);
    FinishAndIndex(mesh.Triangles(), toWorld, base, vertices, indices);
}

// `prepared` must be what Prepare made of this same mesh, or the triangles would point at the
// wrong vertices. It must not view `vertices`, which the insertion may move.
void VertexBuilder::AppendPrepared(std::span<const RenderVertex> prepared, const Mesh& mesh, const Matrix4x4* toWorld,
                                   std::vector<RenderVertex>& vertices, std::vector<std::uint32_t>& indices) {
    const std::size_t base = vertices.size();
    vertices.insert(vertices.end(), prepared.begin(), prepared.end());
    FinishAndIndex(mesh.Triangles(), toWorld, base, vertices, indices);
}

// Overwrites what an earlier pass left behind. Entries past `used` and `usedIndices` may be stale,
// so a caller must draw by these counts and not by the vectors' sizes, and set them back to 0 to
// start over.
void VertexBuilder::WritePrepared(std::span<const RenderVertex> prepared, const Mesh& mesh, const Matrix4x4& toWorld,
                                  std::vector<RenderVertex>& vertices, std::size_t& used,
                                  std::vector<std::uint32_t>& indices, std::size_t& usedIndices) {
    const auto& tris = mesh.Triangles();
    const std::size_t base = used;
    if (vertices.size() < base + prepared.size()) vertices.resize(base + prepared.size());
    // Finishes straight from `prepared` into the buffer, which saves the copy AppendPrepared makes
    // first.
    const bool mirrored = FinishInto(prepared.data(), vertices.data() + base, prepared.size(), &toWorld);
    used = base + prepared.size();
    if (indices.size() < usedIndices + tris.size()) indices.resize(usedIndices + tris.size());
    WriteIndices(tris, base, mirrored, indices.data() + usedIndices);
    usedIndices += tris.size();
}

// Uses the same cursors as WritePrepared. The triangles keep the mesh's order even under a
// mirroring matrix, so their winding does not tell front from back.
void VertexBuilder::WritePositions(const Mesh& mesh, const Matrix4x4& toWorld, std::vector<Vector3>& positions,
                                   std::size_t& used, std::vector<std::uint32_t>& indices, std::size_t& usedIndices) {
    const auto& pos = mesh.Vertices();
    const auto& tris = mesh.Triangles();
    const std::size_t base = used;
    if (positions.size() < base + pos.size()) positions.resize(base + pos.size());
    Vector3* out = positions.data() + base;
    const MatrixColumns m(toWorld);
    for (std::size_t k = 0; k < pos.size(); ++k) {
        const FloatLanes p = m.MovePoint(pos[k].x, pos[k].y, pos[k].z);
        out[k] = {p[0], p[1], p[2]};
    }
    used = base + pos.size();
    // Whole triangles only, as Append takes them.
    const std::size_t count = tris.size() - tris.size() % 3;
    // Of 8 entries, 6 are written and the cursor moves by 6, where WritePrepared would move by 8.
    const std::size_t first = usedIndices;
    if (indices.size() < first + count) indices.resize(first + count);
    for (std::size_t t = 0; t < count; ++t)
        indices[first + t] = static_cast<std::uint32_t>(base + static_cast<std::size_t>(tris[t]));
    usedIndices = first + count;
}

}  // namespace engine
