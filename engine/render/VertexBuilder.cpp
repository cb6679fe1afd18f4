#include "engine/render/VertexBuilder.h"

#include <cmath>

#include "engine/scene/Mesh.h"

namespace engine {

void VertexBuilder::NormalMatrix(const Matrix4x4& m, float out[9]) {
    // Cofactors of the upper 3x3 are the inverse transpose up to a scale,
    // and the shader normalises anyway.
    const float a = m.m00, b = m.m01, c = m.m02;
    const float d = m.m10, e = m.m11, f = m.m12;
    const float g = m.m20, h = m.m21, i = m.m22;
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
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

void VertexBuilder::Append(const Mesh& mesh, const Matrix4x4* toWorld, std::vector<RenderVertex>& vertices,
                           std::vector<std::uint32_t>& indices) {
    const auto& pos = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uv = mesh.Uv();
    const auto& colors = mesh.Colors();
    const auto& tris = mesh.Triangles();
    const std::size_t base = vertices.size();
    const std::size_t n = pos.size();
    const bool hasNormals = normals.size() == n;
    const bool hasUv = uv.size() == n;
    const bool hasColors = colors.size() == n;

    vertices.resize(base + n);
    for (std::size_t k = 0; k < n; ++k) {
        RenderVertex& v = vertices[base + k];
        v.px = pos[k].x;
        v.py = pos[k].y;
        v.pz = pos[k].z;
        if (hasNormals) {
            v.nx = normals[k].x;
            v.ny = normals[k].y;
            v.nz = normals[k].z;
        } else {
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
            const Vector3 face = Vector3::Cross(pos[ib] - pos[ia], pos[ic] - pos[ia]);
            for (std::size_t idx : {ia, ib, ic}) {
                RenderVertex& v = vertices[base + idx];
                v.nx += face.x;
                v.ny += face.y;
                v.nz += face.z;
            }
        }
    }

    bool mirrored = false;
    if (toWorld) {
        float nm[9];
        NormalMatrix(*toWorld, nm);
        mirrored = toWorld->Determinant() < 0.0f;
        for (std::size_t k = 0; k < n; ++k) {
            RenderVertex& v = vertices[base + k];
            const Vector3 p = toWorld->MultiplyPoint3x4({v.px, v.py, v.pz});
            v.px = p.x;
            v.py = p.y;
            v.pz = p.z;
            const float x = v.nx, y = v.ny, z = v.nz;
            v.nx = nm[0] * x + nm[3] * y + nm[6] * z;
            v.ny = nm[1] * x + nm[4] * y + nm[7] * z;
            v.nz = nm[2] * x + nm[5] * y + nm[8] * z;
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        RenderVertex& v = vertices[base + k];
        const float len = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
        if (len > 1e-8f) {
            v.nx /= len;
            v.ny /= len;
            v.nz /= len;
        }
    }

    const std::size_t first = indices.size();
    indices.resize(first + tris.size());
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const auto a = static_cast<std::uint32_t>(base + static_cast<std::size_t>(tris[t]));
        const auto b = static_cast<std::uint32_t>(base + static_cast<std::size_t>(tris[t + 1]));
        const auto c = static_cast<std::uint32_t>(base + static_cast<std::size_t>(tris[t + 2]));
        indices[first + t] = a;
        indices[first + t + 1] = mirrored ? c : b;
        indices[first + t + 2] = mirrored ? b : c;
    }
}

void VertexBuilder::AppendPositions(const Mesh& mesh, const Matrix4x4& toWorld, std::vector<RenderVertex>& vertices,
                                    std::vector<std::uint32_t>& indices) {
    const auto& pos = mesh.Vertices();
    const auto& tris = mesh.Triangles();
    const std::size_t base = vertices.size();
    vertices.resize(base + pos.size());
    for (std::size_t k = 0; k < pos.size(); ++k) {
        RenderVertex& v = vertices[base + k];
        v = RenderVertex{};
        const Vector3 p = toWorld.MultiplyPoint3x4(pos[k]);
        v.px = p.x;
        v.py = p.y;
        v.pz = p.z;
    }
    // Whole triangles only, as Append takes them.
    const std::size_t count = tris.size() - tris.size() % 3;
    const std::size_t first = indices.size();
    indices.resize(first + count);
    for (std::size_t t = 0; t < count; ++t)
        indices[first + t] = static_cast<std::uint32_t>(base + static_cast<std::size_t>(tris[t]));
}

}  // namespace engine
