#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

template <class T>
class Fields;
class GameObject;
class Graphic;

/// Base of the controls the pointer presses: buttons, toggles, sliders,
/// input fields. A control is interactable when its own flag is set, it is
/// enabled and active, and no canvas group above it forbids interaction.
class Selectable : public Behaviour, public PointerHandler {
public:
    static void Describe(Fields<Selectable>& f);

    bool interactable = true;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    /// False when a canvas group at or above the object is not interactable.
    static bool GroupsAllowInteraction(const GameObject& object);
    bool IsPressed() const { return pressed_; }

    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }

protected:
    Selectable() = default;
    bool pressed_ = false;
};

}  // namespace engine
