/*
 * Closes menu panels one at a time, newest first, when a back button is pressed, and ignores the
 * button while a level is being played.
 */
#include "core/BackStack.h"

#include "core/GameManager.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

BackStack* BackStack::Instance = nullptr;

void BackStack::Describe(engine::Fields<BackStack>& f) {
    f.Method("OnBackButton", &BackStack::OnBackButton);
    f.Method("GoBackOneStepIfStacksExist", &BackStack::GoBackOneStepIfStacksExist);
}

void BackStack::Awake() { Instance = this; }

void BackStack::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool BackStack::GoBackOneStepIfStacksExist() {
    while (!backStack.empty()) {
        engine::GameObject* panel = backStack.back().Get();
        // Popped before the check, so stale entries leave for good: with A open below closed B and
        // C, one call removes all three and closes A.
        backStack.pop_back();
        if (!panel || !panel->ActiveSelf()) continue;
        panel->SetActive(false);
        OnBackButtonPressed.Invoke();
        return true;
    }
    return false;
}

void BackStack::OnBackButton() {
    if (GameManager::Instance && GameManager::Instance->IsGameOn()) return;
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    GoBackOneStepIfStacksExist();
}
