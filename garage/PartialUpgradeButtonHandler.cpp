/*
 * Lays out an advert series from two numbers, its length and the progress so far.
 * SetPartialUpgradeSections drives a row of sections with one shared advert button,
 * SetPartialUpgradeButtons a row of separate buttons. Both hide the entries past the length, and
 * both send a press to GarageUI, so they need calling again to show new progress.
 */
#include "garage/PartialUpgradeButtonHandler.h"

#include "core/MyLog.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "garage/GarageUI.h"
#include "garage/PartialUpgradeButton.h"
#include "garage/PartialUpgradeSection.h"

void PartialUpgradeButtonHandler::Describe(engine::Fields<PartialUpgradeButtonHandler>& f) {
    f("partialUpgradeButtons", &PartialUpgradeButtonHandler::partialUpgradeButtons);
    f("partialUpgradeSections", &PartialUpgradeButtonHandler::partialUpgradeSections);
    f("titleText", &PartialUpgradeButtonHandler::titleText);
    f("buttonTexts", &PartialUpgradeButtonHandler::buttonTexts);
    f("watchPartialAdButton", &PartialUpgradeButtonHandler::watchPartialAdButton);
}

void PartialUpgradeButtonHandler::OnDestroy() { watch_.Reset(); }

void PartialUpgradeButtonHandler::SetPartialUpgradeSections(int count, int progress) {
    // Too few sections is logged but not fatal: the loop below runs over those that exist.
    if (static_cast<int>(partialUpgradeSections.size()) < count)
        MyLog::Error("Too few partialUpgradeSections available!");
    if (titleText) titleText->SetText("X" + std::to_string(count) + " 升级:");
    const std::string watched = std::to_string(progress) + "/" + std::to_string(count);
    for (auto& t : buttonTexts)
        if (t) t->SetText(watched);
    // Walks all sections, not just count of them, so that ones left from a longer series are
    // hidden. With count 3 and progress 1 the texts read "1/3", section 0 is paid for, 1 and 2 are
    // disabled, and the rest are inactive.
    for (std::size_t i = 0; i < partialUpgradeSections.size(); ++i) {
        PartialUpgradeSection* section = partialUpgradeSections[i].Get();
        if (!section) continue;
        const int at = static_cast<int>(i);
        section->gameObject().SetActive(at < count);
        section->SwitchState(at < progress ? PartialUpgradeSectionState::PAID_FOR
                                           : PartialUpgradeSectionState::DISABLED);
    }
    if (engine::Button* button = watchPartialAdButton.Get()) {
        // The method may run many times on the same button; without the clear, one press could ask
        // for several adverts.
        button->onClick.calls.clear();
        // Captures nothing and looks GarageUI up at the press, so no pointer to an old garage is
        // kept.
        watch_ = button->onClick.AddListener([] {
            if (GarageUI::Instance) GarageUI::Instance->OnPartialUpgradeWithRewardedAdButtonPressed();
        });
    }
}

void PartialUpgradeButtonHandler::SetPartialUpgradeButtons(int count, int index) {
    if (static_cast<int>(partialUpgradeButtons.size()) < count) MyLog::Error("Too few buttons available!");
    if (titleText) titleText->SetText("X" + std::to_string(count) + " 升级:");
    // The index counts from zero and the title from one: index 1 of 3 gives "2/3", the advert now
    // due.
    const std::string title = std::to_string(index + 1) + "/" + std::to_string(count);
    for (std::size_t i = 0; i < partialUpgradeButtons.size(); ++i) {
        PartialUpgradeButton* button = partialUpgradeButtons[i].Get();
        if (!button) continue;
        const int at = static_cast<int>(i);
        button->gameObject().SetActive(at < count);
        // With index 1 of 3, button 0 is paid for, 1 is active and 2 is disabled.
        button->SwitchButtonState(at == index  ? PartialUpgradeButtonState::ACTIVE
                                  : at < index ? PartialUpgradeButtonState::PAID_FOR
                                               : PartialUpgradeButtonState::DISABLED);
        button->SetButtonTitle(title);
        button->SetActiveButtonAction([] {
            if (GarageUI::Instance) GarageUI::Instance->OnPartialUpgradeWithRewardedAdButtonPressed();
        });
    }
}
