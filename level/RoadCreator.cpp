/*
 * Registers the road's data fields, repairs the scales of its prop records and measures how much
 * room an object takes. Awake runs the repair over every record in Objects, so code that reads
 * them afterwards through GetRoadObjects gets usable scales. GetBounds stands apart: it is static
 * and uses nothing of the road itself.
 */
#include "level/RoadCreator.h"

#include <cmath>

#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/math/Bounds.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/Curve.h"

void RoadCreator::Describe(engine::Fields<RoadCreator>& f) {
    f("CreateRoad", &RoadCreator::CreateRoad);
    f("Objects", &RoadCreator::Objects);
    f("Curve", &RoadCreator::Curve);
    f("XScale", &RoadCreator::XScale);
    f("YScale", &RoadCreator::YScale);
    f("UseRoadCurve", &RoadCreator::UseRoadCurve);
    f("RoadCurve", &RoadCreator::RoadCurve);
    f("UseLevelPath", &RoadCreator::UseLevelPath);
    f("LevelPathStart01", &RoadCreator::LevelPathStart01);
    f("LevelPathEnd01", &RoadCreator::LevelPathEnd01);
}

void RoadCreator::RoadObject::OnAfterRead() {
    // X alone decides, and the three scales are reset together: (0, 0, 0) becomes (1, 1, 1), while
    // (0.5, 2, 2) stays as stored.
    if (std::abs(TemplateScalesX) <= 0.001f) TemplateScalesX = TemplateScalesY = TemplateScalesZ = 1;
}

void RoadCreator::Awake() {
    for (RoadObject& o : Objects) o.OnAfterRead();
}

engine::Vector3 RoadCreator::GetBounds(const engine::GameObject& object) {
    engine::Bounds box(object.transform().Position(), engine::Vector3::one());
    std::vector<engine::MeshRenderer*> renderers;
    object.GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    for (engine::MeshRenderer* r : renderers) {
        const auto* filter = r->GetComponent<engine::MeshFilter>();
        // A built-in shape counts as much as a mesh of its own.
        const engine::Mesh* mesh = filter ? filter->DrawnMesh().get() : nullptr;
        if (!mesh) continue;
        const engine::Bounds& local = mesh->GetBounds();
        const engine::Transform& t = r->transform();
        // The eight corners of the mesh's box, in the world.
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick max or min for each axis: i = 5 (binary 101) gives max x, min y,
            // max z. All eight are needed because a rotated box can reach furthest at any of its
            // corners.
            const engine::Vector3 corner(i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                                         i & 4 ? local.max().z : local.min().z);
            box.Encapsulate(t.TransformPoint(corner));
        }
    }
    return box.size();
}
