/*
 * Shows the store panel, then moves it to the DailyBuy section; without a GameManager a press does
 * nothing.
 */
#include "garage/OpenStore.h"

#include "core/GameManager.h"
#include "engine/scene/Fields.h"

void OpenStore::Describe(engine::Fields<OpenStore>& f) {
    f.Method("OpenStoreAtPosition", &OpenStore::OpenStoreAtPosition);
}

void OpenStore::OpenStoreAtPosition() {
    GameManager* game = GameManager::Instance;
    if (!game) return;
    game->ToggleStore(true);
    if (IStorePanel* shop = game->Shop()) shop->MoveTo(Common::ShopPos::DailyBuy);
}
