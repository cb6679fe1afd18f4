/*
 * Draws one entry of the garage's car list and keeps its price, owned state and stars current.
 * InitCarButton ties the entry to a car; until then UpdateOwnedStatus returns at once, so enabling
 * an entry early does no harm. Afterwards a car purchase, a change of coins or gems and each
 * enabling lead to UpdateOwnedStatus, which reads the whole state anew and takes nothing from the
 * event. A click hands the car to GarageUI.
 */
#include "garage/CarSelectionButtonUI.h"

#include <string>

#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/MainMenuHub.h"
#include "core/PlayfabDataManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garage/GarageUI.h"
#include "ui/SpriteRes.h"
#include "ui/StarUI.h"

namespace {

void Show(engine::GameObject* o, bool visible) {
    if (o) o->SetActive(visible);
}

}  // namespace

void CarSelectionButtonUI::Describe(engine::Fields<CarSelectionButtonUI>& f) {
    f("centerToRectPos", &CarSelectionButtonUI::centerToRectPos);
    f("carImage", &CarSelectionButtonUI::carImage);
    f("carNameText", &CarSelectionButtonUI::carNameText);
    f("priceText", &CarSelectionButtonUI::priceText);
    f("hiddenKeyPriceText", &CarSelectionButtonUI::hiddenKeyPriceText);
    f("selectCarButton", &CarSelectionButtonUI::selectCarButton);
    f("carUiIconHandlerSO", &CarSelectionButtonUI::carUiIconHandlerSO);
    f("priceParent", &CarSelectionButtonUI::priceParent);
    f("hiddenKeyPriceParent", &CarSelectionButtonUI::hiddenKeyPriceParent);
    f("frameParent", &CarSelectionButtonUI::frameParent);
    f("highLightParent", &CarSelectionButtonUI::highLightParent);
    f("testDriveAvailableParent", &CarSelectionButtonUI::testDriveAvailableParent);
    f("activeIfCarOwned", &CarSelectionButtonUI::activeIfCarOwned);
    f("inactiveIfCarOwned", &CarSelectionButtonUI::inactiveIfCarOwned);
    f("gemPriceColorNormalSO", &CarSelectionButtonUI::gemPriceColorNormalSO);
    f("priceCannotAffordColorSO", &CarSelectionButtonUI::priceCannotAffordColorSO);
    f("starUIs", &CarSelectionButtonUI::starUIs);
}

Currency CarSelectionButtonUI::PriceCurrency(Car car) {
    return car == Car::Toronado || car == Car::Impala ? Currency::Coin : Currency::Gem;
}

void CarSelectionButtonUI::InitCarButton(Car carType) {
    carTypeInitializedForThisButton = carType;
    if (carNameText) carNameText->SetText(CarExtensionMethods::GetName(carType));
    if (const CarUiIconHandler* icons = carUiIconHandlerSO.Get(); icons && carImage) {
        // A car without an icon leaves the image's present sprite in place.
        if (auto sprite = icons->GetCarIconSpriteOrNullByCarType(carType)) carImage->SetSprite(std::move(sprite));
    }
    if (engine::Button* button = selectCarButton.Get()) {
        // The handler captures the car by value and looks up GarageUI at the click, so it depends
        // neither on this object nor on the garage existing now.
        click_ = button->onClick.AddListener([carType] {
            if (GarageUI::Instance) GarageUI::Instance->OnCarSelectionButtonClicked(carType);
        });
    }
    UpdateOwnedStatus();
    SetTestDriveAvailable(false);
}

void CarSelectionButtonUI::UpdateOwnedStatus() {
    const Car car = carTypeInitializedForThisButton;
    if (car == Car::None) return;
    const CarDataManager* cars = CarDataManager::Instance;
    const bool owned = cars && cars->GetIsCarOpen(car);
    const bool hidden = CarDataManager::GetCarIsHidden(car);
    const int price = CarDataManager::GetCarPrice(car);
    const Currency currency = PriceCurrency(car);
    if (engine::Image* badge = priceParent.Get(); badge && Common::SpriteRes::Instance) {
        const auto& sprite =
            currency == Currency::Coin ? Common::SpriteRes::Instance->m_SpCoin : Common::SpriteRes::Instance->m_SpGem;
        if (sprite) badge->SetSprite(sprite.Shared());
    }
    // An owned car shows neither price, a hidden one not owned shows only the key price, and any
    // other shows only the ordinary price.
    if (priceParent) Show(&priceParent->gameObject(), !owned && !hidden);
    Show(hiddenKeyPriceParent.Get(), hidden && !owned);
    for (auto& o : activeIfCarOwned) Show(o.Get(), owned);
    for (auto& o : inactiveIfCarOwned) Show(o.Get(), !owned);
    // White and a light red stand in when the colour assets are not set.
    const engine::Color normal = gemPriceColorNormalSO ? gemPriceColorNormalSO->color : engine::Color::white();
    const engine::Color shortColor =
        priceCannotAffordColorSO ? priceCannotAffordColorSO->color : engine::Color{0.9f, 0.3f, 0.3f, 1};
    if (engine::Text* t = priceText.Get()) {
        t->SetText(std::to_string(price));
        const PlayfabDataManager* wallet = PlayfabDataManager::Instance;
        // Without a wallet the player holds 0, so any price above 0 gets the short colour. The
        // test is strict: holding 500 against a price of 500 counts as enough.
        const int held = !wallet ? 0 : currency == Currency::Coin ? wallet->Coins() : wallet->Gems();
        t->color = held < price ? shortColor : normal;
    }
    if (hidden && !owned) {
        if (engine::Text* t = hiddenKeyPriceText.Get()) {
            t->SetText(std::to_string(price));
            t->color = shortColor;
        }
    }
    const LevelDataManager* levels = LevelDataManager::Instance;
    const int gon = GameManager::Instance ? GameManager::Instance->SelectedGlobalOrderNumber : -1;
    // The stars depend on the car and the selected level; without level data they are switched
    // off.
    for (auto& star : starUIs) {
        if (StarUI* s = star.Get()) s->SetStarIsActive(levels && levels->IsThreeStarBonusCollected(car, gon));
    }
}

void CarSelectionButtonUI::SetTestDriveAvailable(bool isAvailable) {
    Show(testDriveAvailableParent.Get(), isAvailable);
}

// The frame and the highlight are opposites, so one call switches both.
void CarSelectionButtonUI::SetHighlight(bool isHighlighted) {
    Show(highLightParent.Get(), isHighlighted);
    Show(frameParent.Get(), !isHighlighted);
}

void CarSelectionButtonUI::OnEnable() {
    // These handlers capture this, so their subscriptions are kept in members that OnDisable
    // clears.
    purchased_ = MainMenuHub::CarPurchasedAction.Add([this] { UpdateOwnedStatus(); });
    if (PlayfabDataManager* wallet = PlayfabDataManager::Instance) {
        coins_ = wallet->OnCoinsValueChanged.Add([this] { UpdateOwnedStatus(); });
        gems_ = wallet->OnGemsValueChanged.Add([this] { UpdateOwnedStatus(); });
    }
    // Catches up with purchases and wallet changes that came while the entry was disabled and not
    // listening.
    UpdateOwnedStatus();
}

// Assigning an empty Subscription gives up the old one. The click subscription is left alone,
// since it is made in InitCarButton and OnEnable would not restore it.
void CarSelectionButtonUI::OnDisable() {
    purchased_ = {};
    coins_ = {};
    gems_ = {};
}
