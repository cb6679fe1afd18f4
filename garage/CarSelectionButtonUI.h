#pragma once

#include <vector>

#include "core/Car.h"
#include "core/CarUiIconHandler.h"
#include "core/ColorSO.h"
#include "core/Currency.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class StarUI;

/// One button of the garage's car list: icon, name, the price (or key price),
/// the owned state, the highlight, the test-drive mark and the car's
/// three-star marks for the selected level.
class CarSelectionButtonUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarSelectionButtonUI>& f);

    engine::Ref<engine::RectTransform> centerToRectPos;
    engine::Ref<engine::Image> carImage;
    engine::Ref<engine::Text> carNameText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> hiddenKeyPriceText;
    engine::Ref<engine::Button> selectCarButton;
    engine::AssetRef<CarUiIconHandler> carUiIconHandlerSO;
    engine::Ref<engine::Image> priceParent;
    engine::Ref<engine::GameObject> hiddenKeyPriceParent;
    engine::Ref<engine::GameObject> frameParent;
    engine::Ref<engine::GameObject> highLightParent;
    engine::Ref<engine::GameObject> testDriveAvailableParent;
    std::vector<engine::Ref<engine::GameObject>> activeIfCarOwned;
    std::vector<engine::Ref<engine::GameObject>> inactiveIfCarOwned;
    engine::AssetRef<ColorSO> gemPriceColorNormalSO;
    engine::AssetRef<ColorSO> priceCannotAffordColorSO;
    std::vector<engine::Ref<StarUI>> starUIs;

    Car carTypeInitializedForThisButton = Car::None;

    /// The currency a car is bought with: coins for Toronado and Impala, gems for the others.
    static Currency PriceCurrency(Car car);

    void InitCarButton(Car carType);
    void UpdateOwnedStatus();
    void SetTestDriveAvailable(bool isAvailable);
    void SetHighlight(bool isHighlighted);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription click_;
    engine::Subscription purchased_;
    engine::Subscription coins_;
    engine::Subscription gems_;
};
