/*
 * Enables or disables a button and swaps its look in the same call, so that the two stay in step.
 */
#include "ui/ButtonController.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace EmailVerification {

void ButtonController::Describe(engine::Fields<ButtonController>& f) {
    f("buttonScript", &ButtonController::buttonScript);
    f("enabledGO", &ButtonController::enabledGO);
    f("disabledGO", &ButtonController::disabledGO);
    f.Method("SetButtonIsEnabled", &ButtonController::SetButtonIsEnabled);
}

// A disabled state does not outlast hiding: to keep the button off, call SetButtonIsEnabled(false)
// again after it is shown.
void ButtonController::OnEnable() { SetButtonIsEnabled(true); }

void ButtonController::SetButtonIsEnabled(bool isEnabled) {
    if (engine::Button* b = buttonScript.Get()) b->SetEnabled(isEnabled);
    if (engine::GameObject* on = enabledGO.Get()) on->SetActive(isEnabled);
    if (engine::GameObject* off = disabledGO.Get()) off->SetActive(!isEnabled);
}

}  // namespace EmailVerification
