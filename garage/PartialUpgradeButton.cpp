/*
 * Switches one button between three looks and routes its press. Each look is a separate parent
 * object, and the owner supplies state, title and action through separate calls.
 */
#include "garage/PartialUpgradeButton.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void PartialUpgradeButton::Describe(engine::Fields<PartialUpgradeButton>& f) {
    f("buttonDisabledParent", &PartialUpgradeButton::buttonDisabledParent);
    f("buttonPaidForParent", &PartialUpgradeButton::buttonPaidForParent);
    f("buttonActiveParent", &PartialUpgradeButton::buttonActiveParent);
    f("activeButtonScript", &PartialUpgradeButton::activeButtonScript);
    f("buttonTitle", &PartialUpgradeButton::buttonTitle);
}

void PartialUpgradeButton::OnDestroy() { action_.Reset(); }

// Tests each parent against the same state, so PAID_FOR turns the disabled and active parents off
// and its own on. An unset parent is skipped.
void PartialUpgradeButton::SwitchButtonState(PartialUpgradeButtonState state) {
    partialUpgradeButtonState = state;
    if (buttonDisabledParent) buttonDisabledParent->SetActive(state == PartialUpgradeButtonState::DISABLED);
    if (buttonPaidForParent) buttonPaidForParent->SetActive(state == PartialUpgradeButtonState::PAID_FOR);
    if (buttonActiveParent) buttonActiveParent->SetActive(state == PartialUpgradeButtonState::ACTIVE);
}

void PartialUpgradeButton::SetActiveButtonAction(std::function<void()> action) {
    engine::Button* button = activeButtonScript.Get();
    if (!button) return;
    // Emptying the list first keeps repeated set-ups from stacking, so one press does not run
    // several actions. This drops listeners added elsewhere too.
    button->onClick.calls.clear();
    action_ = button->onClick.AddListener(std::move(action));
}

void PartialUpgradeButton::SetButtonTitle(const std::string& title) {
    if (buttonTitle) buttonTitle->SetText(title);
}
