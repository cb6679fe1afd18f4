#pragma once

#include <functional>

#include "core/ColorSO.h"
#include "core/Currency.h"
#include "engine/math/Color.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Image;
class Text;
}  // namespace engine

namespace Common {

/// A price button that greys its price while the wallet cannot pay it. It
/// does not test the balance itself: its action does.
class MyBuyButton : public engine::Behaviour {
public:
    static void Describe(engine::Fields<MyBuyButton>& f);

    engine::Ref<engine::Text> m_lbPrice;
    engine::Ref<engine::Image> m_imgCurrency;
    /// The price's colour while the wallet is short.
    engine::AssetRef<ColorSO> m_ColorSO;
    std::function<void()> m_BtnAction;
    int m_Price = 0;
    ::Currency m_Currency = ::Currency::Coin;

    int price() const { return m_Price; }
    ::Currency curreny() const { return m_Currency; }

    void SetButton(int price, ::Currency currency, std::function<void()> buyAction);
    /// Coins for a coin price, gems for any other.
    bool HasEnoughMoney() const;
    void Btn_Buy();
    /// White when the wallet can pay, else the short colour.
    void UpdatePriceColor();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Subscription coins_;
    engine::Subscription gems_;
};

}  // namespace Common
