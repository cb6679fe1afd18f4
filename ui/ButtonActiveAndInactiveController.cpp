/*
 * Switches a button between two looks by turning one parent object on and the other off.
 */
#include "ui/ButtonActiveAndInactiveController.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void ButtonActiveAndInactiveController::Describe(engine::Fields<ButtonActiveAndInactiveController>& f) {
    f("buttonActiveParent", &ButtonActiveAndInactiveController::buttonActiveParent);
    f("buttonInactiveParent", &ButtonActiveAndInactiveController::buttonInactiveParent);
    f.Method("SetButtonIsActive", &ButtonActiveAndInactiveController::SetButtonIsActive);
}

void ButtonActiveAndInactiveController::SetButtonIsActive(bool isActive) {
    // Each reference is tested by itself, so a button with only one of the parents set still
    // switches that one.
    if (engine::GameObject* on = buttonActiveParent.Get()) on->SetActive(isActive);
    if (engine::GameObject* off = buttonInactiveParent.Get()) off->SetActive(!isActive);
}
