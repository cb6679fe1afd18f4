/*
 * Turns a run of cross-sections into triangles, then into a mesh object with box colliders.
 * AddVertices takes the sections in travel order, FillEnds may cap the ends after the last one,
 * and CreateMesh clamps stray indices before it builds the object. AddCollider has to come after
 * CreateMesh, since it reads its points back from the mesh reached through SceneObject. Smooth and
 * sharp sections rely on different state, so a builder keeps to one mode and FillEnds needs the
 * same makeSharp value.
 */
#include "level/RampTavri.h"

#include "core/MyLog.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Transform.h"
#include "level/RampCreator.h"

using engine::Vector2;
using engine::Vector3;

void RampTavri::AddVertices(const std::vector<Vector3>& newVertices, bool closeLoop, bool makeSharp) {
    const int n = static_cast<int>(newVertices.size());
    // Set even for an empty section, so a trailing empty one leaves 0 here and FillEnds then
    // refuses to cap.
    count_ = n;
    if (n == 0) return;
    const int before = static_cast<int>(Vertices.size());

    // Width is measured along the section's outline, not straight across: points 1 and then 3
    // apart give 0, 1, 4 in along, hence u of 0, 0.25 and 1.
    float width = 0;
    std::vector<float> along(static_cast<std::size_t>(n), 0.0f);
    for (int i = 1; i < n; ++i) {
        width += Vector3::Distance(newVertices[i - 1], newVertices[i]);
        along[static_cast<std::size_t>(i)] = width;
    }
    // A collapsed section has no width to measure the texture by.
    const float w = width > 0 ? width : 1.0f;
    auto u = [&](int i) { return along[static_cast<std::size_t>(i)] / w; };

    // The last vertex and the last UV belong together, so v continues from that vertex. At width
    // 3, a section 6 further on adds 2, which keeps the texture's proportions.
    float v = UVs.empty() ? 0.0f : UVs.back().y;
    if (!Vertices.empty()) v += Vector3::Distance(Vertices.back(), newVertices.back()) / w;

    if (!makeSharp) {
        // Row number of this section, correct only while all sections have n vertices. The
        // triangles already point at row c + 1, which the next call supplies; after the final
        // section CheckVertices pulls those indices back.
        const int c = before / n;
        for (int i = 0; i < n; ++i) {
            Vertices.push_back(newVertices[static_cast<std::size_t>(i)]);
            if (i < n - 1) {
                Tris.insert(Tris.end(), {c * n + i, (c + 1) * n + i, c * n + i + 1});
                Tris.insert(Tris.end(), {(c + 1) * n + i, (c + 1) * n + i + 1, c * n + i + 1});
                UVs.emplace_back(u(i), v);
            } else {
                if (closeLoop) {
                    Tris.insert(Tris.end(), {c * n + i, (c + 1) * n + i, c * n});
                    Tris.insert(Tris.end(), {(c + 1) * n + i, (c + 1) * n, c * n});
                }
                UVs.emplace_back(1.0f, v);
            }
        }
        return;
    }

    // A sharp quad needs two sections, so the first is only remembered and emits nothing. FillEnds
    // later uses it for the starting cap.
    if (!hasPrev_) {
        hasPrev_ = true;
        firstVertices_ = newVertices;
        prevVertices_ = newVertices;
        prevUVs_.clear();
        for (int i = 0; i < n; ++i) prevUVs_.emplace_back(u(i), 0.0f);
        return;
    }
    // At the second section no UV has been emitted yet, so v is measured from the remembered first
    // section.
    if (UVs.empty()) {
        v = (prevUVs_.empty() ? 0.0f : prevUVs_.back().y) +
            Vector3::Distance(prevVertices_.back(), newVertices.back()) / w;
    }
    std::vector<Vector2> uv;
    uv.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) uv.emplace_back(u(i), v);

    const auto& P = prevVertices_;
    const auto& Q = newVertices;
    const auto& PU = prevUVs_;
    // Sections of another size than the previous one cannot be joined quad by quad.
    const int m = std::min(n, static_cast<int>(P.size()));
    // Triangles share no vertices, so a quad costs six of them, and the UVs inserted afterwards
    // must follow the same corner order.
    auto addTriangle = [this](const Vector3& a, const Vector3& b, const Vector3& c) {
        const int s = static_cast<int>(Vertices.size());
        Vertices.insert(Vertices.end(), {a, b, c});
        Tris.insert(Tris.end(), {s, s + 1, s + 2});
    };
    for (int j = 0; j < m; ++j) {
        const auto J = static_cast<std::size_t>(j);
        if (j < m - 1) {
            addTriangle(P[J], Q[J], P[J + 1]);
            addTriangle(Q[J], Q[J + 1], P[J + 1]);
            UVs.insert(UVs.end(), {PU[J], uv[J], PU[J + 1], uv[J], uv[J + 1], PU[J + 1]});
        } else if (closeLoop && m == 4) {
            // Joins corner 3 back to corner 0, with u running from 1 to 0 across this side. Sharp
            // sections of another size stay open even with closeLoop.
            addTriangle(P[3], Q[0], P[0]);
            addTriangle(Q[0], P[3], Q[3]);
            UVs.insert(UVs.end(), {PU[3], uv[0], PU[0], uv[0], PU[3], uv[3]});
        }
    }
    prevVertices_ = newVertices;
    prevUVs_ = std::move(uv);
}

bool RampTavri::FillEnds(bool makeSharp) {
    if (count_ != 4 || (makeSharp && (firstVertices_.size() != 4 || prevVertices_.size() != 4))) {
        MyLog::Error("TODO: this");
        return false;
    }
    if (makeSharp) {
        const int s = static_cast<int>(Vertices.size());
        const auto& F = firstVertices_;
        const auto& P = prevVertices_;
        const float a = Vector3::Distance(F[0], F[1]);
        const float b = Vector3::Distance(F[1], F[2]);
        const Vector2 c0(0, 0), c1(0, a), c2(b, 0), c3(b, a);
        Vertices.insert(Vertices.end(), {F[0], F[1], F[2], F[0], F[2], F[3], P[0], P[1], P[2], P[0], P[2], P[3]});
        // The second cap swaps two corners in each triangle (6, 8, 7 against 0, 1, 2), so the two
        // caps face opposite ways.
        Tris.insert(Tris.end(), {s, s + 1, s + 2, s + 3, s + 4, s + 5, s + 6, s + 8, s + 7, s + 9, s + 11, s + 10});
        UVs.insert(UVs.end(), {c0, c1, c2, c0, c2, c3, c0, c1, c2, c0, c2, c3});
        return true;
    }
    const int last = static_cast<int>(Vertices.size()) - count_;
    // Smooth caps reuse existing vertices and add only indices, so the UV count still matches the
    // vertex count.
    for (int i = 0; i <= count_ - 3; ++i) Tris.insert(Tris.end(), {0, i + 1, i + 2});
    Tris.insert(Tris.end(), {last, last + 1, last + 2});
    return true;
}

// With 24 vertices here, index 5 of the other builder becomes 29. Its Tris then fit only the
// merged list, so it must not be meshed or appended again.
void RampTavri::AddTavri(RampTavri& another) {
    const int offset = static_cast<int>(Vertices.size());
    for (int& index : another.Tris) index += offset;
    Vertices.insert(Vertices.end(), another.Vertices.begin(), another.Vertices.end());
    Tris.insert(Tris.end(), another.Tris.begin(), another.Tris.end());
    UVs.insert(UVs.end(), another.UVs.begin(), another.UVs.end());
    if (!another.Normals.empty()) Normals.insert(Normals.end(), another.Normals.begin(), another.Normals.end());
}

void RampTavri::CheckVertices() {
    const int n = static_cast<int>(Vertices.size());
    // With 10 vertices, index 11 becomes 9. For two-point sections this shrinks the last row's
    // forward triangles to zero area.
    for (int& index : Tris) {
        if (index >= n) index = n - 1;
    }
    // Without vertices no triangle can stand.
    if (n == 0) Tris.clear();
}

void RampTavri::CreateMesh(RampCreator& rampCreator, const std::string& name, bool,
                           std::vector<engine::Ref<engine::MeshRenderer>>* culledRenderers) {
    CheckVertices();
    engine::GameObject* go = engine::GameObject::Create(name, rampCreator.gameObject().GetScene());
    go->transform().SetParent(&rampCreator.transform(), true);

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(Vertices);
    mesh->SetTriangles(Tris);
    // Normals and texture coordinates only count when they match the vertices one to one.
    if (!Normals.empty() && Normals.size() == Vertices.size()) mesh->SetNormals(Normals);
    if (!UVs.empty() && UVs.size() == Vertices.size()) mesh->SetUv(UVs);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();

    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    if (Material) renderer->sharedMaterials.emplace_back(Material);
    SceneObject = go;
    if (culledRenderers) culledRenderers->emplace_back(renderer);
    // The filter already shares the mesh, so moving this pointer only hands the ramp its own
    // reference for later cleanup.
    rampCreator.SaveMeshToBeDestroyedOnOnDestroy(std::move(mesh));
}

// Expects a mesh made of two-vertex rows, left and right edge, because it averages vertices in
// pairs; an odd vertex count would break the pairing. Without a mesh object it makes nothing and
// returns 0.
int RampTavri::AddCollider(const RampParameters& p, bool followLevelPath,
                           const engine::AssetRef<engine::PhysicMaterial>& physicMaterial) {
    engine::GameObject* owner = SceneObject.Get();
    if (!owner) return 0;
    const auto* filter = owner->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh) return 0;
    const std::vector<Vector3>& V = filter->sharedMesh->Vertices();
    const int limit = static_cast<int>(V.size()) - (followLevelPath ? 2 : 0);

    // One body for the whole deck: its boxes form one compound shape that never moves.
    if (!owner->GetComponent<engine::Rigidbody>()) {
        auto* body = owner->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
    }
    int made = 0;
    // Starting at 3 makes the first box span vertices 2-3 to 4-5. Eight vertices give two boxes,
    // or one in path mode, where the limit drops the last row.
    for (int i = 3; i + 1 < limit; i += 2) {
        const auto I = static_cast<std::size_t>(i);
        const Vector3 a = (V[I - 1] + V[I]) / 2.0f;
        const Vector3 b = (V[I + 1] + V[I + 2]) / 2.0f;
        const Vector3 d = b - a;
        // The quarter turn about x makes (0, 0, 1) into (0, 1, 0). It is perpendicular to the step
        // only when the step has no x component; path mode uses world up instead.
        const Vector3 up = followLevelPath ? Vector3::up() : engine::Quaternion::Euler(-90, 0, 0) * d.Normalized();
        engine::GameObject* child = engine::GameObject::Create("", owner->GetScene());
        child->transform().SetParent(&owner->transform(), false);
        // The rows lie on the deck surface, so the centre sinks by half the thickness, 0.2 for
        // 0.4, to put the box's top face there.
        child->transform().SetPosition((a + b) / 2.0f - up * (p.Thickness / 2.0f));
        // Coinciding rows give no direction to look along, so the rotation is skipped; the
        // zero-length box is still made and counted.
        if (d.SqrMagnitude() > 0) child->transform().SetRotation(engine::Quaternion::LookRotation(d, up));
        auto* box = child->AddComponent<engine::BoxCollider>();
        box->size = Vector3(p.Width, p.Thickness, d.Magnitude());
        box->sharedMaterial = physicMaterial;
        ++made;
    }
    return made;
}
