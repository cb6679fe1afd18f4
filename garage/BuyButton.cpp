/*
 * Runs a price button from set-up to purchase. InitializeButton stores the price, currency and
 * callbacks and hooks the press to OnClick, which either pays once and runs the purchase action or
 * reports a short wallet. The wallet is read afresh through HasEnoughMoney for each press and
 * colouring, and clicked, cleared by the next set-up, is what stops a second payment.
 */
#include "garage/BuyButton.h"

#include <string>

#include "core/GameManager.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/input/Input.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garage/GarageUI.h"
#include "level_objects/ObjectPool.h"
#include "ui/SpriteRes.h"

void BuyButton::Describe(engine::Fields<BuyButton>& f) {
    f("PurchaseText", &BuyButton::PurchaseText);
    f("PriceText", &BuyButton::PriceText);
    f("MoneyImage", &BuyButton::MoneyImage);
    f("Button", &BuyButton::Button);
    f("NotEnoughCurrencyPriceColorSO", &BuyButton::NotEnoughCurrencyPriceColorSO);
}

void BuyButton::Start() {
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        auto changed = [this] {
            if (PriceText) PriceText->color = HasEnoughMoney() ? engine::Color::white() : engine::Color::red();
        };
        // The callbacks hold this, so OnDestroy must let both subscriptions go before the object
        // is gone.
        coins_ = profile->OnCoinsValueChanged.Add(changed);
        gems_ = profile->OnGemsValueChanged.Add(changed);
    }
}

void BuyButton::OnDestroy() {
    coins_.Reset();
    gems_.Reset();
    click_.Reset();
}

void BuyButton::InitializeButton(int newPrice, Currency newCurrency, bool handlePurchase, std::function<void()> onClick,
                                 BuyButtonType buyButtonType, std::function<void()> onNotEnoughFunds) {
    price = newPrice;
    currency = newCurrency;
    handlePurchase_ = handlePurchase;
    onClick_ = std::move(onClick);
    onNotEnoughFunds_ = std::move(onNotEnoughFunds);
    clicked = false;
    if (PriceText) PriceText->SetText(std::to_string(price));
    if (MoneyImage) {
        if (const Common::SpriteRes* sprites = Common::SpriteRes::Instance)
            MoneyImage->sprite.Set(currency == Currency::Coin ? sprites->m_SpCoin.Shared() : sprites->m_SpGem.Shared());
    }
    UpdatePriceColor();
    if (engine::Button* button = Button.Get()) {
        // Clears every listener on the button, whoever added it, so after repeated set-ups a press
        // still runs OnClick once.
        button->onClick.calls.clear();
        click_ = button->onClick.AddListener([this] { OnClick(); });
    }
    if (PurchaseText) PurchaseText->SetText(buyButtonType == BuyButtonType::Upgrade ? "升级" : "购买");
}

void BuyButton::UpdatePriceColor() {
    if (!PriceText) return;
    PriceText->color = HasEnoughMoney()                ? engine::Color::white()
                       : NotEnoughCurrencyPriceColorSO ? NotEnoughCurrencyPriceColorSO->color
                                                       : engine::Color::red();
}

// With no wallet, or a currency other than coins and gems, the answer is no; a balance equal to
// the price is enough.
bool BuyButton::HasEnoughMoney() const {
    const PlayfabDataManager* wallet = PlayfabDataManager::Instance;
    if (!wallet) return false;
    if (currency == Currency::Coin) return wallet->Coins() >= price;
    if (currency == Currency::Gem) return wallet->Gems() >= price;
    return false;
}

engine::Vector2 BuyButton::GetPosition() const { return engine::Input::mousePosition(); }

std::string BuyButton::ShortageText(Currency c) {
    switch (c) {
        case Currency::Coin:
            return "金币不足!";
        case Currency::Gem:
            return "钻石不足!";
        case Currency::Key:
            return "钥匙不足!";
        case Currency::RealMoney:
            break;
    }
    return "";
}

void BuyButton::OnClick() {
    if (HasEnoughMoney()) {
        if (clicked) return;
        // Set before the action runs, so a set-up made inside the action can clear it and leave
        // the button ready to pay again.
        clicked = true;
        if (handlePurchase_) {
            if (PlayfabDataManager* wallet = PlayfabDataManager::Instance) {
                // HasEnoughMoney passed, so the currency is Coin or Gem and the else branch can
                // only mean gems.
                if (currency == Currency::Coin)
                    wallet->SetCoins(wallet->Coins() - price);
                else
                    wallet->SetGems(wallet->Gems() - price);
            }
            if (SoundController::Instance) SoundController::Instance->PlayPurchaseSuccessSound();
        }
        // The action may set the button up again; it runs from a copy.
        if (auto action = onClick_) action();
        return;
    }
    // Stays quiet after the button's own payment: with 150 coins and a price of 100, the first
    // press leaves 50, and the second finds too little but must not report a shortage.
    if (!(clicked && handlePurchase_)) {
        if (SoundController::Instance) SoundController::Instance->PlayNotEnoughFundsSound();
        if (ObjectPool* pool = ObjectPool::Instance)
            pool->SetAnimatedUiInfoText(ShortageText(currency), GetPosition(), 0.7f);
        const GameManager* game = GameManager::Instance;
        if (game && game->IsGarageOpen && GarageUI::Instance) GarageUI::Instance->OnNotEnoughFunds(currency, price);
    }
    // A short press leaves clicked unset, so this runs again on each such press until a purchase
    // goes through.
    if (!clicked && onNotEnoughFunds_) {
        if (auto action = onNotEnoughFunds_) action();
    }
}
