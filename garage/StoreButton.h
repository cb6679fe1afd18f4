#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

class OpenStore;

/// The store button's two looks: adverts available, or new special offers.
class StoreButton : public engine::Behaviour {
public:
    static void Describe(engine::Fields<StoreButton>& f);

    engine::Ref<engine::GameObject> enabledIfAdsAvailable;
    engine::Ref<engine::GameObject> enabledIfNewSpecialOffersAvailable;
    engine::Ref<OpenStore> openStoreScript;

    /// Shows the advert look; there are no special offers.
    void SetShopButton();
};
