#pragma once

#include <optional>

#include "core/LevelData.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// The skip-level button: offered on a main campaign level whose next main
/// level is still locked; a watched advert opens the next column and goes
/// back to the menu, which then centres on it.
class SkipLevelWithRewardedAd : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SkipLevelWithRewardedAd>& f);

    engine::Ref<engine::GameObject> MainSkipButton;
    /// The level the pressed button skips, remembered until the advert answers.
    std::optional<LevelData> levelDataToSkip;

    /// Whether the button is offered for the current level and mode.
    static bool CanSkipCurrentLevel();
    void OnSkipButtonPressed();
    void OnSkipButtonPressed_NoAdAvailable();

protected:
    void OnEnable() override;

private:
    void PayOut();
};
