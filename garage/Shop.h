#pragma once

#include <optional>

#include "core/IStorePanel.h"
#include "core/ShopPos.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Common {

/// The store panel on the game manager's Store object: over the main menu
/// it stands as the STORE section, over the garage or a level it shows its
/// own background and close button. Its content scrolls sideways between
/// the daily offer, the gem section (the free gems) and the exchange tab.
class Shop : public engine::Behaviour, public IStorePanel {
public:
    static void Describe(engine::Fields<Shop>& f);

    engine::Ref<engine::GameObject> m_ObjBg;
    engine::Ref<engine::GameObject> m_ObjBtnClose;
    engine::Ref<engine::RectTransform> m_rtContent;
    engine::Ref<engine::RectTransform> m_posExchange;
    engine::Ref<engine::RectTransform> m_posGem;
    engine::Ref<engine::RectTransform> m_rtCoin;
    engine::Ref<engine::RectTransform> m_rtGem;

    engine::RectTransform* CoinRectTransform() const;
    engine::RectTransform* GemRectTransform() const;

    void SetBgVisible(bool visible) override;
    /// A value outside the three sections logs "unknow shopPos!" and moves nothing.
    void MoveTo(ShopPos shopPos) override;
    void MoveTo(int shopPos) { MoveTo(static_cast<ShopPos>(shopPos)); }
    /// Raises the game manager's store-closed event and hides the panel.
    void Btn_Close();
    /// Any section but STORE hides the panel.
    void OnMenuStateSwitched();
    void Btn_FreeCoin() { FreeCurrencyOfferCoins(); }
    void Btn_FreeGems() { FreeCurrencyOfferGems(); }

    bool BackgroundVisible() const { return backgroundVisible_; }
    /// The section the panel last moved to; none before the first move.
    std::optional<ShopPos> CurrentSection() const { return section_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void FreeCurrencyOfferCoins();
    static void FreeCurrencyOfferGems();

    engine::Subscription switched_;
    bool backgroundVisible_ = false;
    std::optional<ShopPos> section_;
};

}  // namespace Common
