/*
 * Sells one fixed amount of coins for gems. InitByGem has to set the price first; Btn_Exchange
 * then checks the balance, asks PlayfabManager to convert and plays the coin animation from the
 * item's icon to the shop's coin display.
 */
#include "garage/IAPExchangeItem.h"

#include <string>

#include "core/GameManager.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garage/Shop.h"
#include "ui/DialogMgr.h"

namespace Common {

void IAPExchangeItem::Describe(engine::Fields<IAPExchangeItem>& f) {
    f("m_lbGem", &IAPExchangeItem::m_lbGem);
    f("m_lbCoin", &IAPExchangeItem::m_lbCoin);
    f("m_rtCoinIcon", &IAPExchangeItem::m_rtCoinIcon);
    f.Method("Btn_Exchange", &IAPExchangeItem::Btn_Exchange);
}

void IAPExchangeItem::InitByGem(int gem) {
    m_Gem = gem;
    if (m_lbGem) m_lbGem->text = std::to_string(gem);
    // With the rate of 100, a 5-gem item shows 500. This is only the label: the conversion is
    // given the gem count alone.
    if (m_lbCoin) m_lbCoin->text = std::to_string(gem * kExchangeRate) + "金币";
}

void IAPExchangeItem::Btn_Exchange() {
    SoundController* sound = SoundController::Instance;
    if (sound) sound->PlayGeneralButtonClickSound();
    if (m_Gem <= 0) {
        MyLog::Error("请先调用 InitByGem 方法");
        return;
    }
    if (sound) sound->PlayGeneralButtonClickSound();
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    Shop* shop = gameObject().GetComponentInParent<Shop>(true);
    // A missing profile is treated like too few gems. An exact balance is enough: 20 gems pay for
    // a 20-gem item.
    if (!profile || profile->Gems() < m_Gem) {
        if (shop) shop->MoveTo(ShopPos::Gem);
        return;
    }
    // A failed conversion ends here, so no coins are animated for it.
    if (!PlayfabManager::Instance || !PlayfabManager::Instance->ConvertGemsToCoins(m_Gem)) return;
    DialogMgr* dialogs = DialogMgr::instance;
    if (dialogs && m_rtCoinIcon && shop && shop->CoinRectTransform())
        dialogs->ShowCoinAnim(DialogMgr::ScreenCentre(*m_rtCoinIcon), shop->CoinRectTransform());
}

}  // namespace Common
