#pragma once

#include "core/Currency.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

class BuyButton;
class UiWindow;

/// Says the wallet is short of coins or gems and offers the store. No screen
/// opens it: the price buttons float their own shortage text.
class NotEnoughFundsDialog : public engine::Behaviour {
public:
    static void Describe(engine::Fields<NotEnoughFundsDialog>& f);

    engine::Ref<engine::GameObject> storeCanvas;
    engine::Ref<UiWindow> uiWindow;
    engine::AssetRef<engine::Sprite> coinSprite;
    engine::AssetRef<engine::Sprite> gemSprite;
    engine::Ref<BuyButton> buyButtonWithGemsInstead;
    Currency notEnoughCurrency = Currency::Coin;

    void SetUpByCurrency(Currency currency, int price);
    void OnStoreButtonClick();
    void OnBuyWithGemsInsteadButtonClick();
    void OnBackButtonClick();
};
