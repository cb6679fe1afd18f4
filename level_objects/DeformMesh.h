#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/ICrushable.h"

namespace engine {
class MeshFilter;
class Mesh;
template <class T>
class Fields;
}  // namespace engine

/// A crushable prop (a wreck on the road): wheels rolling over it flatten
/// and dent it, with debris. The squeezer also dents a squeezed body with it.
/// It dents its own copy of the mesh, so that props sharing a mesh stay whole.
class DeformMesh : public engine::Behaviour, public ICrushable {
public:
    static void Describe(engine::Fields<DeformMesh>& f);

    engine::Ref<engine::MeshFilter> DamageableMeshFilter;
    float TireCrushingTime = 0.3f;
    float TireCrushingDamage = 1;
    /// Above 0: a tyre touch farther than this (x and z added) from the prop does nothing.
    float AllowedCrushDistanceDifference = 0;
    std::vector<engine::Ref<engine::Transform>> ExplosionPoints;
    float FlattenedScale = 0.5f;

    struct MeshData {
        std::vector<engine::Vector3> meshVerts;
    };
    MeshData originalMeshData;
    engine::Vector3 origPos;
    engine::Quaternion origRot;
    engine::Vector3 origScale = engine::Vector3::one();
    bool isCrushing = false;
    bool isCrushed = false;
    float crushingTimer = 0;
    double lastTireDamageTime = 0;

    void TakeTireDamage(engine::Vector3 position) override;
    /// Dents the mesh at once by up to `force`.
    void Crush(float force);
    void OnCheckPoint();
    /// The mesh this prop dents (its own copy once it has dented).
    engine::Mesh* DentedMesh() const;

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr double DebrisInterval = 1.5;
    void TakeVertexCopy();
    void Dent(float max);
    void Remember();
    void RecalculateNormals();
    void BuildFaceLists();
    /// The normals of the next share of the vertices, from the points as they are now.
    void RefreshNormalsSlice();
    static constexpr int NormalSlices = 4;
    int nextSlice_ = 0;
    int normalsBehind_ = 0;  ///< slices still to refresh since the last dent
    bool started_ = false;
    std::shared_ptr<engine::Mesh> own_;
    std::vector<engine::Vector3> work_;
    std::vector<engine::Vector3> normals_;
    std::vector<std::int32_t> draws_;  ///< a dent's random draws: a row of lengths, then of x, y and z
    std::vector<float> faces4_;        ///< the faces' unnormalised normals, four floats each
    std::vector<int> faceStart_;       ///< where each vertex's faces start in faceOf_
    std::vector<int> faceOf_;          ///< the faces of each vertex in turn, in the triangles' order
    std::size_t trianglesBuiltFor_ = 0, verticesBuiltFor_ = 0;
};
