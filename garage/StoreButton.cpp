/*
 * Switches a button to its advert look by hiding the special-offer object and showing the advert
 * one; an unset object is skipped.
 */
#include "garage/StoreButton.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "garage/OpenStore.h"

void StoreButton::Describe(engine::Fields<StoreButton>& f) {
    f("enabledIfAdsAvailable", &StoreButton::enabledIfAdsAvailable);
    f("enabledIfNewSpecialOffersAvailable", &StoreButton::enabledIfNewSpecialOffersAvailable);
    f("openStoreScript", &StoreButton::openStoreScript);
    f.Method("SetShopButton", &StoreButton::SetShopButton);
}

void StoreButton::SetShopButton() {
    // No condition or earlier state is consulted, so repeated calls end in the same look.
    if (enabledIfNewSpecialOffersAvailable) enabledIfNewSpecialOffersAvailable->SetActive(false);
    if (enabledIfAdsAvailable) enabledIfAdsAvailable->SetActive(true);
}
