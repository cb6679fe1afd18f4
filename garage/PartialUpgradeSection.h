/*
 * Declares a section with three alternative looks and the enum that picks the one to show.
 */
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

enum class PartialUpgradeSectionState : int { DISABLED = 0, PAID_FOR = 1, ACTIVE = 2 };

/// One advert's section of the advert series' bar.
class PartialUpgradeSection : public engine::Behaviour {
public:
    static void Describe(engine::Fields<PartialUpgradeSection>& f);

    engine::Ref<engine::GameObject> disabledParent, paidForParent, activeParent;
    // SwitchState keeps this value and the visible object in step; assigning it directly, or this
    // default, changes no object.
    PartialUpgradeSectionState partialUpgradeSectionState = PartialUpgradeSectionState::DISABLED;

    void SwitchState(PartialUpgradeSectionState state);
};
