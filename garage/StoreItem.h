/*
 * Declares a store offer that keeps the widgets it draws into apart from the content of its
 * gems-to-coins look. Scene data fills both groups, and SetStoreItemUi copies the content into the
 * widgets.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "garage/StoreItemType.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class Text;
}  // namespace engine

/// One offer of the menu's store page.
class StoreItem : public engine::Behaviour {
public:
    // Widgets the item changes. An unset one is skipped, so an item may leave parts out.
    struct UiLinks {
        static void Describe(engine::Fields<UiLinks>& f);
        engine::Ref<engine::Image> soldItemIconImage;
        engine::Ref<engine::Image> boughtWithCurrencyIconImage;
        engine::Ref<engine::Image> frameImage;
        engine::Ref<engine::Text> amountToGetText;
        engine::Ref<engine::GameObject> inGameCurrenciesUiParent;
        /// The item's other offer parents, which this store keeps hidden.
        std::vector<engine::Ref<engine::GameObject>> otherOfferParents;
        engine::Ref<engine::GameObject> disablerParent;
    };
    // Content of the gems-to-coins look, with one exception: amountToPayText is itself a widget,
    // which receives the price.
    struct GemsToCoinsProperties {
        static void Describe(engine::Fields<GemsToCoinsProperties>& f);
        engine::AssetRef<engine::Sprite> soldItemIconSprite;
        engine::AssetRef<engine::Sprite> currencyIconSprite;
        engine::AssetRef<engine::Sprite> frameSprite;
        engine::Ref<engine::Text> amountToPayText;
    };

    static void Describe(engine::Fields<StoreItem>& f);

    UiLinks uiLinks;
    GemsToCoinsProperties gemsToCoinsProperties;

    // Changes the display only; the amounts are neither checked nor charged here.
    void SetStoreItemUi(StoreItemType sit, int amountToGet, const std::string& priceAmount);
    /// The greying cover shows exactly when not enabled.
    void SetEnabled(bool isEnabled);
};
