#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <class T>
class Fields;

/// A control that calls onClick when pressed and released over it.
/// onPointerDown and onPointerUp carry the hold itself (pedals): a release
/// is always reported for a press that was, even when the button is
/// switched off while held.
class Button final : public Selectable {
public:
    static void Describe(Fields<Button>& f);

    CallbackList onClick;
    CallbackList onPointerDown;
    CallbackList onPointerUp;

    /// Clicks from code, as a pointer would; false when not interactable.
    bool Press();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void OnDisable() override;
    bool downSent_ = false;
};

}  // namespace engine
