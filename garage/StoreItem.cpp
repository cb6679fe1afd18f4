/*
 * Fills one offer's icons and texts from sprites configured on the item and amounts passed by the
 * caller. The nested Describe functions name the fields of two groups, which the item's own
 * Describe then exposes as single entries. Filling and enabling are independent: SetStoreItemUi
 * does not touch the cover that SetEnabled switches.
 */
#include "garage/StoreItem.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void StoreItem::UiLinks::Describe(engine::Fields<UiLinks>& f) {
    f("soldItemIconImage", &UiLinks::soldItemIconImage);
    f("boughtWithCurrencyIconImage", &UiLinks::boughtWithCurrencyIconImage);
    f("frameImage", &UiLinks::frameImage);
    f("amountToGetText", &UiLinks::amountToGetText);
    f("inGameCurrenciesUiParent", &UiLinks::inGameCurrenciesUiParent);
    f("otherOfferParents", &UiLinks::otherOfferParents);
    f("disablerParent", &UiLinks::disablerParent);
}

void StoreItem::GemsToCoinsProperties::Describe(engine::Fields<GemsToCoinsProperties>& f) {
    f("soldItemIconSprite", &GemsToCoinsProperties::soldItemIconSprite);
    f("currencyIconSprite", &GemsToCoinsProperties::currencyIconSprite);
    f("frameSprite", &GemsToCoinsProperties::frameSprite);
    f("amountToPayText", &GemsToCoinsProperties::amountToPayText);
}

void StoreItem::Describe(engine::Fields<StoreItem>& f) {
    f("uiLinks", &StoreItem::uiLinks);
    f("gemsToCoinsProperties", &StoreItem::gemsToCoinsProperties);
}

void StoreItem::SetStoreItemUi(StoreItemType sit, int amountToGet, const std::string& priceAmount) {
    // For another type the item keeps whatever look it had.
    if (sit != StoreItemType::GEMS_TO_COINS) return;
    if (uiLinks.inGameCurrenciesUiParent) uiLinks.inGameCurrenciesUiParent->SetActive(true);
    for (const auto& other : uiLinks.otherOfferParents) {
        if (other) other->SetActive(false);
    }
    const GemsToCoinsProperties& p = gemsToCoinsProperties;
    // An icon changes only when both the configured sprite and the target image exist, so an item
    // without its own sprite keeps the picture its image already has. The currency icon and the
    // frame follow the same rule.
    if (p.soldItemIconSprite && uiLinks.soldItemIconImage)
        uiLinks.soldItemIconImage->sprite.Set(p.soldItemIconSprite.Shared());
    if (p.currencyIconSprite && uiLinks.boughtWithCurrencyIconImage)
        uiLinks.boughtWithCurrencyIconImage->sprite.Set(p.currencyIconSprite.Shared());
    if (p.frameSprite && uiLinks.frameImage) uiLinks.frameImage->sprite.Set(p.frameSprite.Shared());
    // An amount of 500 reads "+500"; the price arrives as finished text and is shown unchanged.
    if (uiLinks.amountToGetText) uiLinks.amountToGetText->text = "+" + std::to_string(amountToGet);
    if (p.amountToPayText) p.amountToPayText->text = priceAmount;
}

void StoreItem::SetEnabled(bool isEnabled) {
    if (uiLinks.disablerParent) uiLinks.disablerParent->SetActive(!isEnabled);
}
