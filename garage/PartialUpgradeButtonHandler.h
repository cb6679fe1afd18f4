#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Button;
class Text;
}  // namespace engine

class PartialUpgradeButton;
class PartialUpgradeSection;

/// The advert series of the upgrade window: "X<n> 升级:", the adverts watched
/// so far out of n, one section per advert, and the advert button. The
/// variant with one button per advert is kept for layouts that carry it.
class PartialUpgradeButtonHandler : public engine::Behaviour {
public:
    static void Describe(engine::Fields<PartialUpgradeButtonHandler>& f);

    std::vector<engine::Ref<PartialUpgradeButton>> partialUpgradeButtons;
    std::vector<engine::Ref<PartialUpgradeSection>> partialUpgradeSections;
    engine::Ref<engine::Text> titleText;
    std::vector<engine::Ref<engine::Text>> buttonTexts;
    engine::Ref<engine::Button> watchPartialAdButton;

    void SetPartialUpgradeSections(int amountOfSections, int currentActivePartialUpgradeIndex);
    /// One button per advert: those before `currentActivePartialUpgradeIndex`
    /// paid for, that one active, the rest disabled.
    void SetPartialUpgradeButtons(int amountOfButtons, int currentActivePartialUpgradeIndex);

protected:
    void OnDestroy() override;

private:
    engine::Subscription watch_;
};
