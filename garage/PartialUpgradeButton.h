#pragma once

#include <functional>
#include <string>

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Button;
class GameObject;
class Text;
}  // namespace engine

enum class PartialUpgradeButtonState : int { DISABLED = 0, PAID_FOR = 1, ACTIVE = 2 };

/// One advert of an advert series as its own button: greyed before its turn,
/// ticked once watched, pressable when it is the next one.
class PartialUpgradeButton : public engine::Behaviour {
public:
    static void Describe(engine::Fields<PartialUpgradeButton>& f);

    engine::Ref<engine::GameObject> buttonDisabledParent, buttonPaidForParent, buttonActiveParent;
    engine::Ref<engine::Button> activeButtonScript;
    engine::Ref<engine::Text> buttonTitle;
    PartialUpgradeButtonState partialUpgradeButtonState = PartialUpgradeButtonState::DISABLED;

    /// Shows the look of the state, and only that one.
    void SwitchButtonState(PartialUpgradeButtonState state);
    /// The active button's press runs this, in place of what it ran before.
    void SetActiveButtonAction(std::function<void()> action);
    void SetButtonTitle(const std::string& title);

protected:
    void OnDestroy() override;

private:
    engine::Subscription action_;
};
