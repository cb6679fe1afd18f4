#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Ref.h"
#include "level/RampParameters.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class PhysicMaterial;
}  // namespace engine
class RampCreator;

/// Collects cross-sections of a ramp one after another and turns them into a
/// strip of quads (texture advancing by the distance travelled over the
/// section's width), then into a mesh object under the ramp. Positions are in
/// world coordinates. Reached as RampCreator::Tavri.
class RampTavri {
public:
    engine::Ref<engine::GameObject> SceneObject;
    std::shared_ptr<engine::Material> Material;
    std::vector<engine::Vector3> Vertices;
    std::vector<int> Tris;
    std::vector<engine::Vector3> Normals;
    std::vector<engine::Vector2> UVs;

    /// Adds one section; closeLoop also joins its last vertex to its first,
    /// makeSharp gives every quad its own vertices (flat shading).
    void AddVertices(const std::vector<engine::Vector3>& newVertices, bool closeLoop, bool makeSharp);
    /// Caps the first and the last section; four-vertex sections only.
    /// Returns false (with "TODO: this" logged) otherwise.
    bool FillEnds(bool makeSharp);
    /// Appends another builder's geometry (its indices are shifted in place).
    void AddTavri(RampTavri& another);
    /// Indices past the last vertex (the forward reach of the last row) become the last vertex.
    void CheckVertices();
    /// Makes the mesh object, a child of the ramp; its renderer goes to
    /// culledRenderers when one is given.
    void CreateMesh(RampCreator& rampCreator, const std::string& name, bool addCollider,
                    std::vector<engine::Ref<engine::MeshRenderer>>* culledRenderers);
    /// The deck's box colliders, one per step between rows, on children of
    /// SceneObject; returns how many were made.
    int AddCollider(const RampParameters& p, bool followLevelPath,
                    const engine::AssetRef<engine::PhysicMaterial>& physicMaterial);

    int Count() const { return count_; }

private:
    bool hasPrev_ = false;
    std::vector<engine::Vector3> firstVertices_;
    std::vector<engine::Vector3> prevVertices_;
    std::vector<engine::Vector2> prevUVs_;
    int count_ = 0;
};
