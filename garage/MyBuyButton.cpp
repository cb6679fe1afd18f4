/*
 * Ties a price label to the wallet. SetButton stores the price, currency and action and paints the
 * button, and Start subscribes to the profile's coin and gem events so that each change tests the
 * stored price again. A press goes straight to the stored action, and OnDestroy ends the
 * subscriptions.
 */
#include "garage/MyBuyButton.h"

#include <string>

#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/SpriteRes.h"

namespace Common {

void MyBuyButton::Describe(engine::Fields<MyBuyButton>& f) {
    f("m_lbPrice", &MyBuyButton::m_lbPrice);
    f("m_imgCurrency", &MyBuyButton::m_imgCurrency);
    f("m_ColorSO", &MyBuyButton::m_ColorSO);
    f.Method("Btn_Buy", &MyBuyButton::Btn_Buy);
}

void MyBuyButton::Start() {
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        coins_ = profile->OnCoinsValueChanged.Add([this] { UpdatePriceColor(); });
        gems_ = profile->OnGemsValueChanged.Add([this] { UpdatePriceColor(); });
    }
}

// Both callbacks capture this, so they must be dropped before the button goes away.
void MyBuyButton::OnDestroy() {
    coins_.Reset();
    gems_.Reset();
}

void MyBuyButton::SetButton(int price, ::Currency currency, std::function<void()> buyAction) {
    m_Price = price;
    m_Currency = currency;
    m_BtnAction = std::move(buyAction);
    if (m_lbPrice) m_lbPrice->text = std::to_string(price);
    if (m_imgCurrency) {
        const SpriteRes* sprites = SpriteRes::Instance;
        if (sprites)
            m_imgCurrency->sprite.Set(currency == ::Currency::Coin ? sprites->m_SpCoin.Shared()
                                                                   : sprites->m_SpGem.Shared());
    }
    // Comes last because the colour test reads m_Price and m_Currency, set above.
    UpdatePriceColor();
}

bool MyBuyButton::HasEnoughMoney() const {
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!profile) return false;
    const int held = m_Currency == ::Currency::Coin ? profile->Coins() : profile->Gems();
    // An exact balance is enough: 300 coins pay a price of 300, 299 do not.
    return held >= m_Price;
}

void MyBuyButton::UpdatePriceColor() {
    if (!m_lbPrice) return;
    m_lbPrice->color = HasEnoughMoney() ? engine::Color::white()
                       : m_ColorSO      ? m_ColorSO->color
                                        : engine::Color{0.6f, 0.6f, 0.6f, 1.0f};
}

void MyBuyButton::Btn_Buy() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    // Calling an empty std::function would throw, so a button not yet set up just clicks.
    if (m_BtnAction) m_BtnAction();
}

}  // namespace Common
