#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
class Material;
}  // namespace engine

/// Paints a part model in the car's body colour: every mesh renderer at or
/// below its object takes the body material.
class CarPartPaintJobChanger final : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarPartPaintJobChanger>& f);

    void ChangeBasedOnPaintJob(const std::shared_ptr<engine::Material>& material);
    int Changes() const { return changes_; }

private:
    int changes_ = 0;
};
