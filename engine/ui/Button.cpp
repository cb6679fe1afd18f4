/*
 * Passes pointer presses and clicks from code on to callback lists, with downSent_ marking a
 * reported press that still needs its release.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Fields.h"

namespace engine {

void Button::Describe(Fields<Button>& f) {
    f.Base<Selectable>();
    f("onClick", &Button::onClick);
    f("onPointerDown", &Button::onPointerDown);
    f("onPointerUp", &Button::onPointerUp);
    f.Method("Press", &Button::Press);
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    downSent_ = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    // No IsInteractable check, since the button may have been switched off during the hold.
    if (!downSent_) return;
    downSent_ = false;
    onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnDisable() {
    pressed_ = false;
    if (!downSent_) return;
    // Cleared first so that a later pointer-up does not report the release twice.
    downSent_ = false;
    onPointerUp.Invoke();
}

}  // namespace engine
