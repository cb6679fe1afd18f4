/*
 * Fills a garage panel with one car's name and icon and wires its button to the garage screen.
 * InitSpotLight does the checks and the filling, and its result tells the caller whether the panel
 * applies. A click passes the car to GarageUI and hides the button, which OnEnable brings back.
 */
#include "garage/TestDriveSpotLightUI.h"

#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garage/GarageUI.h"
#include "garage/TestDriveSpotLightHandler.h"

void TestDriveSpotLightUI::Describe(engine::Fields<TestDriveSpotLightUI>& f) {
    f("CarImage", &TestDriveSpotLightUI::CarImage);
    f("CarNameText", &TestDriveSpotLightUI::CarNameText);
    f("Button", &TestDriveSpotLightUI::Button);
    f("CarUiIconHandlerSO", &TestDriveSpotLightUI::CarUiIconHandlerSO);
}

void TestDriveSpotLightUI::OnEnable() {
    if (Button) Button->gameObject().SetActive(true);
}

void TestDriveSpotLightUI::OnDestroy() { click_.Reset(); }

bool TestDriveSpotLightUI::InitSpotLight(Car carType, bool adsAvailbale) {
    // Both refusals return before anything is written, so a refused car leaves the panel's earlier
    // content in place.
    if (!TestDriveSpotLightHandler::IsCarIncludedInSpotLightCarsList(carType) || !adsAvailbale) return false;
    const CarDataManager* data = CarDataManager::Instance;
    // Without a CarDataManager instance the car counts as not owned, while the hidden test is
    // static and still applies.
    if ((data && data->GetIsCarOpen(carType)) || CarDataManager::GetCarIsHidden(carType)) return false;
    carTypeInitializedForThisButton = carType;
    if (CarNameText) CarNameText->SetText(CarExtensionMethods::GetName(carType));
    if (const CarUiIconHandler* icons = CarUiIconHandlerSO.Get()) {
        if (auto sprite = icons->GetCarIconSpriteOrNullByCarType(carType); sprite && CarImage)
            CarImage->SetSprite(sprite);
    }
    if (engine::Button* button = Button.Get()) {
        // Without this, a second call would add a listener beside the first, and one click would
        // report both cars.
        button->onClick.calls.clear();
        click_ = button->onClick.AddListener([this, carType] {
            if (GarageUI::Instance) GarageUI::Instance->OnSpotLightCarButtonClicked(carType);
            if (Button) Button->gameObject().SetActive(false);
        });
    }
    return true;
}
