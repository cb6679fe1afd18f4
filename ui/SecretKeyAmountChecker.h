#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Text;
}  // namespace engine

class SingleRewardItem;
class UiWindow;

/// The all-keys prize of the main menu: paid, with its window, when the
/// player holds every key of all levels, and again each time new levels
/// raise that number and the player completes it.
class SecretKeyAmountChecker : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SecretKeyAmountChecker>& f);

    engine::Ref<UiWindow> AllAvailableKeysCollectedUiWindow;
    engine::Ref<engine::Text> coinPrizeAmount;
    engine::Ref<engine::Text> gemPrizeAmount;
    /// The prize's reward lines in the window, coins and gems.
    engine::Ref<SingleRewardItem> coinPrizeItem;
    engine::Ref<SingleRewardItem> gemPrizeItem;

    void ChekcIfAllKeysAreCollected();
    void CloseAllAvailableKeysCollectedUiWindow();

private:
    void OnCurrentMaximumKeysAmountReached();
};
