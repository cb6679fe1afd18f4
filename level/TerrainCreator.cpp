/*
 * Builds a grid mesh whose heights come from two curves and shows it through a renderer and filter
 * added in Start. CreateMesh fills new vertex and index arrays, then puts them into one Mesh that
 * is kept between builds. Setting Testi asks Update for one rebuild.
 */
#include "level/TerrainCreator.h"

#include <algorithm>

#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"

using engine::Vector3;

void TerrainCreator::Start() {
    auto* renderer = gameObject().AddComponent<engine::MeshRenderer>();
    // The ground takes the shadows of what stands on it and casts none itself.
    renderer->castShadows = false;
    if (Material) renderer->sharedMaterials.emplace_back(Material->Get());
    mr = renderer;
    // The filter must be stored before CreateMesh runs, because that is where it is handed the
    // mesh.
    mf = gameObject().AddComponent<engine::MeshFilter>();
    CreateMesh();
}

void TerrainCreator::Update() {
    if (!Testi) return;
    CreateMesh();
    Testi = false;
}

void TerrainCreator::CreateMesh() {
    // Fewer than one vertex a side has no patch to make.
    const int rx = std::max(0, ResolutionX);
    const int rz = std::max(0, ResolutionZ);
    std::vector<Vector3> vertices(static_cast<std::size_t>(rx * rz));
    for (int i = 0; i < rz; ++i) {
        for (int j = 0; j < rx; ++j) {
            // Dividing by the count keeps the fraction below 1: with 20 columns and X = 10 the
            // vertices stand 0.5 apart and the last is at 9.5.
            const float fx = static_cast<float>(j) / static_cast<float>(rx);
            const float fz = static_cast<float>(i) / static_cast<float>(rz);
            const float height = std::min(XCurve.Evaluate(fx), ZCurve.Evaluate(fz)) * Y;
            vertices[static_cast<std::size_t>(j + i * rx)] = Vector3(fx * X, height, fz * Z);
        }
    }
    // There is one six-index slot per vertex of a row, though a row has one quad fewer. The last
    // slot of each row stays 0, 0, 0, a triangle without area that draws nothing.
    std::vector<int> triangles(static_cast<std::size_t>(rx * std::max(0, rz - 1) * 6), 0);
    for (int i = 0; i + 1 < rz; ++i) {
        for (int j = 0; j + 1 < rx; ++j) {
            const int d = j + i * rx;
            // With 20 columns the first quad is 0, 20, 1 and 20, 21, 1. Both triangles wind the
            // same way, so their normals point to the same side.
            const int tri[6] = {d, d + rx, d + 1, d + rx, d + rx + 1, d + 1};
            std::copy(std::begin(tri), std::end(tri), triangles.begin() + static_cast<std::ptrdiff_t>(6 * d));
        }
    }
    if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
    mesh_->Clear();
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetTriangles(std::move(triangles));
    mesh_->RecalculateNormals();
    if (engine::MeshFilter* filter = mf.Get()) filter->SetSharedMesh(mesh_);
}

void TerrainCreator::OnDestroy() {
    if (mesh_) mesh_->Clear();
}
