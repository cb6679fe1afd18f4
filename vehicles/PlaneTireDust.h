#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// Tyre dust of a model that its own animation throws: hidden at first,
/// shown by the animation's event.
class PlaneTireDust final : public engine::Behaviour {
public:
    static void Describe(engine::Fields<PlaneTireDust>& f);

    std::vector<engine::Ref<engine::GameObject>> planeDusts;

    void DoTireDust();

protected:
    void Start() override;
};
