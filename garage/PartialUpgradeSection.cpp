/*
 * Keeps one of three states and shows the object that belongs to it while hiding the other two.
 * Describe binds those objects to their names in the scene data.
 */
#include "garage/PartialUpgradeSection.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void PartialUpgradeSection::Describe(engine::Fields<PartialUpgradeSection>& f) {
    f("disabledParent", &PartialUpgradeSection::disabledParent);
    f("paidForParent", &PartialUpgradeSection::paidForParent);
    f("activeParent", &PartialUpgradeSection::activeParent);
}

void PartialUpgradeSection::SwitchState(PartialUpgradeSectionState state) {
    partialUpgradeSectionState = state;
    // An unset reference is skipped, so a section with fewer looks still records its state.
    if (disabledParent) disabledParent->SetActive(state == PartialUpgradeSectionState::DISABLED);
    if (paidForParent) paidForParent->SetActive(state == PartialUpgradeSectionState::PAID_FOR);
    if (activeParent) activeParent->SetActive(state == PartialUpgradeSectionState::ACTIVE);
}
