#pragma once

#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Ref.h"
#include "level/RampMaterialSO.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

/// A height-field ground patch shaped by two curves (across and along the
/// patch, read on 0..1); the lower of the two sets each vertex's height.
class TerrainCreator : public engine::Behaviour {
public:
    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr engine::FieldLimit Limits[] = {
        {"X", -1e5, 1e5}, {"Y", -1e5, 1e5}, {"Z", -1e5, 1e5}, {"ResolutionX", 1, 2000}, {"ResolutionZ", 1, 2000},
    };
    static void Describe(engine::Fields<TerrainCreator>& f) {
        f("Material", &TerrainCreator::Material);
        f("XCurve", &TerrainCreator::XCurve);
        f("ZCurve", &TerrainCreator::ZCurve);
        f("X", &TerrainCreator::X);
        f("Y", &TerrainCreator::Y);
        f("Z", &TerrainCreator::Z);
        f("ResolutionX", &TerrainCreator::ResolutionX);
        f("ResolutionZ", &TerrainCreator::ResolutionZ);
        f("Testi", &TerrainCreator::Testi);
    }

    engine::AssetRef<RampMaterialSO> Material;
    engine::AnimationCurve XCurve;
    engine::AnimationCurve ZCurve;
    /// Size in x, height scale, size in z.
    float X = 10;
    float Y = 10;
    float Z = 5;
    /// Vertices per row and number of rows.
    int ResolutionX = 20;
    int ResolutionZ = 20;
    /// Rebuild the mesh once at the next frame.
    bool Testi = false;

    engine::Ref<engine::MeshRenderer> mr;
    engine::Ref<engine::MeshFilter> mf;

    /// Builds (again) the patch mesh, in the object's local frame.
    void CreateMesh();
    const std::shared_ptr<engine::Mesh>& CurrentMesh() const { return mesh_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Mesh> mesh_;
};
