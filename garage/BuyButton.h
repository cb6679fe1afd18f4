#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/ColorSO.h"
#include "core/Currency.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Button;
class Image;
class Text;
}  // namespace engine

/// The price button of the part shop and the upgrade window: one paying click
/// per set-up, so a double click pays once; a short wallet floats the shortage
/// text and opens the store from the garage.
class BuyButton : public engine::Behaviour {
public:
    static void Describe(engine::Fields<BuyButton>& f);

    enum class BuyButtonType : int { Buy = 0, Upgrade = 1 };

    engine::Ref<engine::Text> PurchaseText;
    engine::Ref<engine::Text> PriceText;
    engine::Ref<engine::Image> MoneyImage;
    engine::Ref<engine::Button> Button;
    engine::AssetRef<ColorSO> NotEnoughCurrencyPriceColorSO;

    int price = 0;
    Currency currency = Currency::Coin;
    /// A paying click already happened since the last set-up.
    bool clicked = false;

    void InitializeButton(int price, Currency currency, bool handlePurchase, std::function<void()> onClick,
                          BuyButtonType buyButtonType, std::function<void()> onNotEnoughFunds = nullptr);
    bool HasEnoughMoney() const;
    /// The pointer position, where the shortage text floats.
    engine::Vector2 GetPosition() const;
    /// What the button's press does.
    void OnClick();
    /// "金币不足!", "钻石不足!", "钥匙不足!", else empty.
    static std::string ShortageText(Currency currency);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdatePriceColor();
    bool handlePurchase_ = false;
    std::function<void()> onClick_;
    std::function<void()> onNotEnoughFunds_;
    engine::Subscription click_;
    engine::Subscription coins_;
    engine::Subscription gems_;
};
