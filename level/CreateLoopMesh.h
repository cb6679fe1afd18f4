#pragma once

#include <memory>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Ref.h"
#include "level/RampMaterialSO.h"

/// A helix road winding upwards about a vertical axis: a spiral ramp of many
/// turns with a mesh collider to drive on, built when the object is created.
class CreateLoopMesh : public engine::Behaviour {
public:
    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr engine::FieldLimit Limits[] = {
        {"CurvePointAmount", 0, 100000},
        {"LoopRaise", -1000, 1000},
        {"Radius", 0, 1000},
        {"Width", 0, 200},
        {"Loops", 0, 100},
    };
    static void Describe(engine::Fields<CreateLoopMesh>& f) {
        f("Material", &CreateLoopMesh::Material);
        f("CurveTransform", &CreateLoopMesh::CurveTransform);
        f("CurvePointAmount", &CreateLoopMesh::CurvePointAmount);
        f("CreateCurve", &CreateLoopMesh::CreateCurve);
        f("LoopRaise", &CreateLoopMesh::LoopRaise);
        f("Radius", &CreateLoopMesh::Radius);
        f("Width", &CreateLoopMesh::Width);
        f("Loops", &CreateLoopMesh::Loops);
    }
    /// Rows per turn (0.36 degrees apart).
    static constexpr int RowsPerTurn = 1000;

    engine::AssetRef<RampMaterialSO> Material;
    /// Parent of the path points an authoring tool places along the helix.
    engine::Ref<engine::GameObject> CurveTransform;
    int CurvePointAmount = 100;
    bool CreateCurve = false;
    /// Height gained per turn.
    float LoopRaise = 15;
    /// Radius of the road's centre line.
    float Radius = 30;
    float Width = 3;
    int Loops = 10;

    /// The road's mesh for the current values, in the object's local frame.
    std::shared_ptr<engine::Mesh> BuildMesh() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Mesh> mesh_;
};
