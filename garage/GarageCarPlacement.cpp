/*
 * Measures how far down a car's wheels reach in world space and shifts the model vertically by the
 * difference to the floor. StandOn takes that height from LowestWheelPoint and leaves the model
 * alone when no wheel mesh is found. Wheel positions and meshes are read at the moment of the
 * call, so both must be set up before it.
 */
#include "garage/GarageCarPlacement.h"

#include <algorithm>
#include <vector>

#include "engine/graphics/MeshFilter.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Transform.h"
#include "vehicles/CarController.h"

std::optional<float> GarageCarPlacement::LowestWheelPoint(const CarController& car) {
    std::optional<float> lowest;
    std::vector<engine::MeshFilter*> filters;
    for (const auto& ref : car.GetWheelModels()) {
        const engine::Transform* wheel = ref.Get();
        if (!wheel) continue;
        filters.clear();
        wheel->gameObject().GetComponentsInChildren(filters);
        for (const engine::MeshFilter* filter : filters) {
            const auto& mesh = filter->DrawnMesh();
            if (!mesh) continue;
            const engine::Bounds& b = mesh->GetBounds();
            const engine::Matrix4x4& toWorld = filter->transform().LocalToWorldMatrix();
            for (int corner = 0; corner < 8; ++corner) {
                // Bits 0, 1 and 2 of corner pick max or min for x, y and z: 5 gives max x, min y,
                // max z. On a rotated wheel a different corner can be the lowest, so all eight are
                // tried.
                const engine::Vector3 local(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                                            corner & 4 ? b.max().z : b.min().z);
                const float y = toWorld.MultiplyPoint3x4(local).y;
                lowest = lowest ? std::min(*lowest, y) : y;
            }
        }
    }
    return lowest;
}

void GarageCarPlacement::StandOn(engine::GameObject& model, const CarController& car, float floorY) {
    const std::optional<float> lowest = LowestWheelPoint(car);
    if (!lowest) return;
    engine::Transform& t = model.transform();
    t.SetPosition(t.Position() + engine::Vector3(0, floorY - *lowest, 0));
}
