#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class RectTransform;
class Text;
}  // namespace engine

namespace Common {

/// One gem-to-coin item of the store panel's exchange tab. Pays at once,
/// without a confirmation; too few gems scroll the panel to its gem section.
class IAPExchangeItem : public engine::Behaviour {
public:
    static void Describe(engine::Fields<IAPExchangeItem>& f);

    static constexpr int kExchangeRate = 100;

    engine::Ref<engine::Text> m_lbGem;
    engine::Ref<engine::Text> m_lbCoin;
    engine::Ref<engine::RectTransform> m_rtCoinIcon;
    /// Gems the item costs; 0 until InitByGem.
    int m_Gem = 0;

    void InitByGem(int gem);
    void Btn_Exchange();
};

}  // namespace Common
