#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Material;
class MeshRenderer;
}  // namespace engine

/// The meshes of a part model that wear the car's paint job.
class CarPartPaintJobChanger : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarPartPaintJobChanger>& f);

    std::vector<engine::Ref<engine::MeshRenderer>> meshesWithPaintJob;

    void ChangeBasedOnPaintJob(const std::shared_ptr<engine::Material>& material);
};
