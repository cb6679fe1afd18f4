/*
 * Answers a press on a locked control with the error sound, or with silence when there is no
 * SoundController.
 */
#include "garage/LockedButton.h"

#include "core/SoundController.h"
#include "engine/scene/Fields.h"

void LockedButton::Describe(engine::Fields<LockedButton>& f) {
    f.Method("OnButtonPressed", &LockedButton::OnButtonPressed);
}

void LockedButton::OnButtonPressed() {
    if (SoundController::Instance) SoundController::Instance->PlayButtonErrorSound();
}
