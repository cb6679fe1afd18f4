#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// A button with two looks: exactly one of the two parents shows.
class ButtonActiveAndInactiveController : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ButtonActiveAndInactiveController>& f);

    engine::Ref<engine::GameObject> buttonActiveParent;
    engine::Ref<engine::GameObject> buttonInactiveParent;

    void SetButtonIsActive(bool isActive);
};
