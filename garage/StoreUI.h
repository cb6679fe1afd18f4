#pragma once

#include <vector>

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

class StoreItem;

/// The main menu's own store page: a vertical list of gem-to-coin offers
/// (each confirmed in a two-button dialog) and the free coins and gems for
/// a watched advert.
class StoreUI : public engine::Behaviour {
public:
    struct StoreProperties {
        static void Describe(engine::Fields<StoreProperties>& f);
        std::vector<engine::Ref<StoreItem>> storeItemsConvertToCoins;
        /// The gem cost of the item at the same index.
        std::vector<int> buyCoinsGemCosts;
    };

    static void Describe(engine::Fields<StoreUI>& f);

    static StoreUI* Instance;

    StoreProperties storeProperties;
    engine::Ref<engine::GameObject> OnlyVisibleInGarage;
    engine::Ref<engine::RectTransform> VisibleAreaRectTransform;
    engine::Ref<engine::RectTransform> ContentRectTransform;
    engine::Ref<engine::RectTransform> storeTopRectPosition;
    engine::Ref<engine::RectTransform> coinsGroupParent;
    engine::Ref<engine::RectTransform> freeGroupParent;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::vector<engine::Ref<engine::RectTransform>> StoreGroupRectTransformsInOrder;

    void OnConvertGemsToCoinsPressed(int index);
    void Btn_FreeCoin();
    void Btn_FreeGems();
    void OnBackButtonPressed();
    /// Any section but STORE hides the page.
    void OnMenuStateSwitched();
    /// Places the active groups top down from y = -50, 50 apart, and sizes the content to them.
    void LayoutGroups();

protected:
    void Awake() override { Instance = this; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CentreOnTop();

    engine::Subscription switched_;
};
