/*
 * Builds a spiral road as a strip of vertex pairs, one inner and one outer per row, and gives the
 * same mesh to the renderer's filter and to the collider. BuildMesh only reads the fields, while
 * Awake calls it once, so later changes to the fields do not reach the road.
 */
#include "level/CreateLoopMesh.h"

#include <algorithm>

#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Mesh> CreateLoopMesh::BuildMesh() const {
    // In the object's own frame: the mesh moves and turns with the object, and
    // the centre line starts at the object's position.
    const Vector3 r = Vector3::right();
    // The axis lies one radius to the left, so row 0 straddles the origin: with Radius 30 and
    // Width 3 its vertices are at x = -1.5 and 1.5.
    const Vector3 C = -r * Radius;
    // A negative count would ask for a negative number of rows.
    const int N = std::max(0, Loops) * RowsPerTurn;
    const float rise = LoopRaise / static_cast<float>(RowsPerTurn);

    std::vector<Vector3> vertices(static_cast<std::size_t>(2 * N));
    std::vector<Vector3> normals(static_cast<std::size_t>(2 * N), Vector3::up());
    std::vector<Vector2> uv(static_cast<std::size_t>(2 * N));
    // The last row has no next row to join, so its six indices stay 0 and form empty triangles.
    std::vector<int> triangles(static_cast<std::size_t>(6 * N), 0);
    for (int j = 0; j < N; ++j) {
        // The modulo gives every turn exactly the same angles; only the lift tells the turns
        // apart.
        const float a = static_cast<float>(j % RowsPerTurn) * (-360.0f / RowsPerTurn);
        const Vector3 d = engine::Quaternion::Euler(0, a, 0) * r;
        const Vector3 lift = Vector3::up() * (rise * static_cast<float>(j));
        const auto J = static_cast<std::size_t>(j);
        vertices[2 * J] = C + d * (Radius - Width / 2.0f) + lift;
        vertices[2 * J + 1] = C + d * (Radius + Width / 2.0f) + lift;
        const float v = j % 2 == 1 ? 1.0f : 0.0f;
        uv[2 * J] = Vector2(0, v);
        uv[2 * J + 1] = Vector2(1, v);
        if (j < N - 1) {
            const int i = 2 * j;
            const int tri[6] = {i, i + 2, i + 1, i + 2, i + 3, i + 1};
            std::copy(std::begin(tri), std::end(tri), triangles.begin() + static_cast<std::ptrdiff_t>(6 * J));
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uv));
    return mesh;
}

void CreateLoopMesh::Awake() {
    mesh_ = BuildMesh();
    auto* renderer = gameObject().AddComponent<engine::MeshRenderer>();
    if (Material) renderer->sharedMaterials.emplace_back(Material->Get());
    gameObject().AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh_);
    gameObject().AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh_);
}

void CreateLoopMesh::OnDestroy() {
    // The filter and the collider were given this same mesh, so clearing it empties it for them
    // too.
    if (mesh_) mesh_->Clear();
}
