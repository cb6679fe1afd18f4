/*
 * Drives a store panel that slides sideways to a section and hides itself when the main menu
 * leaves the store. The menu event is subscribed on enabling and dropped on disabling, so a hidden
 * panel does not react to it. MoveTo shifts the content until a section's marker is centred in the
 * view, then records the section.
 */
#include "garage/Shop.h"

#include "core/GameManager.h"
#include "core/MyLog.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "garage/FreeCurrencyOffer.h"
#include "garage/MyMainMenuHandle.h"

namespace Common {

void Shop::Describe(engine::Fields<Shop>& f) {
    f("m_ObjBg", &Shop::m_ObjBg);
    f("m_ObjBtnClose", &Shop::m_ObjBtnClose);
    f("m_rtContent", &Shop::m_rtContent);
    f("m_posExchange", &Shop::m_posExchange);
    f("m_posGem", &Shop::m_posGem);
    f("m_rtCoin", &Shop::m_rtCoin);
    f("m_rtGem", &Shop::m_rtGem);
    // MoveTo is overloaded, so the cast is needed to name the int version.
    f.Method("MoveTo", static_cast<void (Shop::*)(int)>(&Shop::MoveTo));
    f.Method("Btn_Close", &Shop::Btn_Close);
    f.Method("Btn_FreeCoin", &Shop::Btn_FreeCoin);
    f.Method("Btn_FreeGems", &Shop::Btn_FreeGems);
}

engine::RectTransform* Shop::CoinRectTransform() const { return m_rtCoin.Get(); }
engine::RectTransform* Shop::GemRectTransform() const { return m_rtGem.Get(); }

void Shop::OnEnable() {
    switched_ = MyMainMenuHandle::MainMenuSwitchAction.Add([this] { OnMenuStateSwitched(); });
}

void Shop::OnDisable() { switched_.Reset(); }

void Shop::SetBgVisible(bool visible) {
    backgroundVisible_ = visible;
    if (m_ObjBg) m_ObjBg->SetActive(visible);
    if (m_ObjBtnClose) m_ObjBtnClose->SetActive(visible);
}

void Shop::MoveTo(ShopPos shopPos) {
    engine::RectTransform* content = m_rtContent.Get();
    // Tested before the content, so a bad value is logged even when no content is set.
    if (shopPos != ShopPos::DailyBuy && shopPos != ShopPos::Gem && shopPos != ShopPos::Exchange) {
        MyLog::Error("unknow shopPos! (" + std::to_string(static_cast<int>(shopPos)) + ")");
        return;
    }
    if (!content) return;
    if (shopPos == ShopPos::DailyBuy) {
        content->anchoredPosition.x = 0;
    } else {
        engine::RectTransform* marker = (shopPos == ShopPos::Gem ? m_posGem : m_posExchange).Get();
        if (!marker) return;
        engine::Vector3 corners[4];
        marker->GetWorldCorners(corners);
        // Corners 0 and 3 serve as the left and right edges, so their mean is the marker's centre.
        const float centre = (corners[0].x + corners[3].x) / 2;
        // Centred in the panel's view (the content's parent), which need not stand in the middle of the screen.
        float goal = static_cast<float>(engine::UiScreen::Width()) / 2;
        if (engine::RectTransform* view = content->ParentRect()) {
            view->GetWorldCorners(corners);
            goal = (corners[0].x + corners[3].x) / 2;
        }
        // The offset is in screen pixels; the content moves in its parent's units, which a scaled canvas shrinks.
        const engine::Transform* parent = content->transform().Parent();
        const float scale = parent ? parent->LossyScale().x : 1.0f;
        const float pixels = goal - centre;
        // With a goal of 960 and a centre of 1200 the offset is -240 pixels, which at a scale of
        // 0.5 is -480 units. A scale of zero or less uses the pixels unchanged and avoids the
        // division.
        content->anchoredPosition.x += scale > 0 ? pixels / scale : pixels;
    }
    // Reached only after a move; a missing content or marker leaves the earlier section recorded.
    section_ = shopPos;
}

void Shop::Btn_Close() {
    // Listeners are told before the panel is hidden; without a game manager it is hidden all the
    // same.
    if (GameManager* game = GameManager::Instance) game->OnStoreClosed.Invoke();
    gameObject().SetActive(false);
}

void Shop::OnMenuStateSwitched() {
    const MyMainMenuHandle* hub = MyMainMenuHandle::Instance;
    if (hub && hub->CurrentMainMenuSection != MainMenuSection::STORE) gameObject().SetActive(false);
}

void Shop::FreeCurrencyOfferCoins() { FreeCurrencyOffer::FreeCoins(); }

void Shop::FreeCurrencyOfferGems() { FreeCurrencyOffer::FreeGems(); }

}  // namespace Common
