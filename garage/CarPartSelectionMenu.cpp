/*
 * Runs the browsing and buying of one part kind on one car. Opening the menu reads the equipped
 * index, the arrows move currentPartIndex, and both end in UpdateCarPartUi, which puts the part on
 * the garage car and then either equips it, if owned, or shows an unlock level or a buy button.
 * Buying takes two steps: the menu's own button opens the confirmation window, and the button in
 * that window leads to OnPurchaseConfirmed. The purchase is followed by another UpdateCarPartUi,
 * which finds the new ownership and redraws to match.
 */
#include "garage/CarPartSelectionMenu.h"

#include <string>

#include "core/BackStack.h"
#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/CarPartInfo.h"
#include "core/MyLog.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garage/BuyButton.h"
#include "garage/CarCustomizationInfo.h"
#include "garage/GarageUI.h"
#include "ui/UiWindow.h"

namespace {

// Takes null so that callers can pass an unset reference without a test of their own.
void Show(engine::GameObject* o, bool visible) {
    if (o) o->SetActive(visible);
}

}  // namespace

void CarPartSelectionMenu::Describe(engine::Fields<CarPartSelectionMenu>& f) {
    f("carUpgradeStorage", &CarPartSelectionMenu::carUpgradeStorage);
    f("carCustomizationInfo", &CarPartSelectionMenu::carCustomizationInfo);
    f("UnlocksWithUpgradeGO", &CarPartSelectionMenu::UnlocksWithUpgradeGO);
    f("OwnedGO", &CarPartSelectionMenu::OwnedGO);
    f("carPartCategory", &CarPartSelectionMenu::carPartCategory);
    f("partNameText", &CarPartSelectionMenu::partNameText);
    f("partManufacturerNameText", &CarPartSelectionMenu::partManufacturerNameText);
    f("unlocksWithUpgradeText", &CarPartSelectionMenu::unlocksWithUpgradeText);
    f("partCategoryIconImage", &CarPartSelectionMenu::partCategoryIconImage);
    f("partCategoryIconSprites", &CarPartSelectionMenu::partCategoryIconSprites);
    f.Method("OnPreviousPartButtonPressed", &CarPartSelectionMenu::OnPreviousPartButtonPressed);
    f.Method("OnNextPartButtonPressed", &CarPartSelectionMenu::OnNextPartButtonPressed);
    f.Method("OnBuyButtonPressed", &CarPartSelectionMenu::OnBuyButtonPressed);
}

// The rig's car comes before the garage's selected one, so a menu inside a rig keeps to that rig's
// car. With neither at hand the result is Car::None.
Car CarPartSelectionMenu::MenuCar() const {
    if (const CarCustomizationInfo* rig = carCustomizationInfo.Get()) return rig->car;
    return GarageUI::Instance ? GarageUI::Instance->CarType() : Car::None;
}

int CarPartSelectionMenu::NumberOfParts() const {
    const CarDataManager* data = CarDataManager::Instance;
    return data ? data->GetNumberOfCarParts(MenuCar(), carPartCategory) : 0;
}

std::shared_ptr<engine::Sprite> CarPartSelectionMenu::CategorySprite() const {
    // The kind's numeric value is the index, so the sprite list must follow the order of the
    // CarPart enum. A negative value would become a huge size_t and fail the same bound check as a
    // kind past the end; both give null.
    const auto k = static_cast<std::size_t>(carPartCategory);
    return k < partCategoryIconSprites.size() ? partCategoryIconSprites[k].Shared() : nullptr;
}

void CarPartSelectionMenu::OnEnable() {
    buyButton = GetComponentInChildren<BuyButton>(true);
    buyButtonGO = buyButton ? &buyButton->gameObject() : nullptr;
    // A rig that is already set is kept. The search has to come before the index is read below,
    // because MenuCar asks the rig which car is meant.
    if (!carCustomizationInfo) {
        if (engine::Transform* parent = transform().Parent())
            carCustomizationInfo = parent->gameObject().GetComponentInParent<CarCustomizationInfo>(true);
    }
    currentPartIndex = CarDataManager::GetCurrentCarPart(MenuCar(), carPartCategory);
    const int n = NumberOfParts();
    // With 4 parts, a stored index of 4 or -1 becomes 0. Without a data manager n is 0, so
    // whatever index was stored is replaced. The refresh that follows also stores part 0 as the
    // current one if it is open.
    if (currentPartIndex < 0 || currentPartIndex >= n) {
        MyLog::Warn("Fitted " + std::to_string(static_cast<int>(carPartCategory)) + " part " +
                    std::to_string(currentPartIndex) + " of " + CarExtensionMethods::GetEnumName(MenuCar()) +
                    " is outside its kind; the stock part is shown");
        currentPartIndex = 0;
    }
    UpdateCarPartUi(false);
    if (GarageUI* garage = GarageUI::Instance) {
        if (carPartCategory == CarPart::Exhaust) garage->SetExhaustFlames(true);
        if (carPartCategory == CarPart::Engine) garage->SetEngineFlames(true);
    }
}

void CarPartSelectionMenu::OnDisable() {
    const CarDataManager* data = CarDataManager::Instance;
    // A part that was only previewed must not stay on the car. UpdateCarPartUi stores open parts
    // only, so the stored index still names the earlier choice and can be read back and shown. An
    // open part needs no such step, as it was equipped when it was shown.
    if (data && !data->GetPartOpen(MenuCar(), carPartCategory, currentPartIndex)) {
        currentPartIndex = CarDataManager::GetCurrentCarPart(MenuCar(), carPartCategory);
        if (currentPartIndex < 0 || currentPartIndex >= NumberOfParts()) currentPartIndex = 0;
        UpdateCarPartUi(false);
    }
    if (GarageUI* garage = GarageUI::Instance) {
        if (carPartCategory == CarPart::Exhaust) garage->SetExhaustFlames(false);
        if (carPartCategory == CarPart::Engine) garage->SetEngineFlames(false);
    }
}

void CarPartSelectionMenu::OnPreviousPartButtonPressed() {
    const int n = NumberOfParts();
    // With no parts the wrap below would give n - 1 = -1, so the index is left alone.
    if (n <= 0) return;
    // Wraps at the front: with 4 parts, 0 goes to 3 and 3 goes to 2.
    currentPartIndex = currentPartIndex - 1 < 0 ? n - 1 : currentPartIndex - 1;
    UpdateCarPartUi(true);
}

void CarPartSelectionMenu::OnNextPartButtonPressed() {
    const int n = NumberOfParts();
    if (n <= 0) return;
    // Wraps at the end: with 4 parts, 2 goes to 3 and 3 goes to 0.
    currentPartIndex = currentPartIndex + 1 >= n ? 0 : currentPartIndex + 1;
    UpdateCarPartUi(true);
}

// Stored levels and the storage's unlock levels are both raised by 2 before they are compared and
// shown. If the storage gives 1 for a part, it unlocks at shown level 3: stored level 0 counts as
// 2 and keeps it locked, stored level 1 counts as 3 and opens it. A part that belongs to no
// upgrade is not locked at any level.
bool CarPartSelectionMenu::IsLocked(int storedLevel, int& unlockLevel) const {
    const CarDataManager* data = CarDataManager::Instance;
    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    // Set before the early return so that the caller reads a defined level even when the data or
    // the storage is absent.
    unlockLevel = 0;
    if (!data || !storage) return false;
    const Car car = MenuCar();
    const int id = data->GetCarPartID(car, carPartCategory, currentPartIndex);
    const bool inUpgrade = id >= 0 && storage->IsCarPartInAnyLevelUpgrade(car, id);
    unlockLevel = storage->GetLevelWhenCarPartIsUnlocked(car, id) + 2;
    // A negative level means that no upgrade is stored, so belonging to an upgrade is enough to
    // lock the part.
    if (storedLevel < 0) return inUpgrade;
    const int currentLevel = storedLevel + 2;
    MyLog::Info("currentLevel:" + std::to_string(currentLevel));
    MyLog::Info("currentPartUnlocksAtUpgradeLevel:" + std::to_string(unlockLevel));
    return inUpgrade && currentLevel < unlockLevel;
}

// Draws the look of a part that is not owned: the owned mark goes off, and either the unlock label
// or the buy button is on, never both.
void CarPartSelectionMenu::ShowLockState(bool locked, int unlockLevel) {
    const Car car = MenuCar();
    const CarPart kind = carPartCategory;
    const int index = currentPartIndex;
    Show(UnlocksWithUpgradeGO.Get(), locked);
    Show(OwnedGO.Get(), false);
    Show(buyButtonGO.Get(), !locked);
    if (locked) {
        if (unlocksWithUpgradeText) unlocksWithUpgradeText->SetText("等级" + std::to_string(unlockLevel) + "解锁.");
        return;
    }
    if (BuyButton* buy = buyButton.Get()) {
        // The click comes later, so the handler holds a reference it can test, not a bare this,
        // and copies of car, kind and index. Stepping to another part in the meantime does not
        // change what this handler offers.
        engine::Ref<CarPartSelectionMenu> self = this;
        buy->InitializeButton(
            CarDataManager::GetPriceForCarPart(car, kind, index),
            CarDataManager::GetCurrencyForCarPart(car, kind, index), false,
            [self, car, kind, index] {
                if (CarPartSelectionMenu* menu = self.Get()) {
                    menu->OpenPurchaseDialog(car, kind, index);
                    menu->UpdateCarPartUi(false);
                }
            },
            BuyButton::BuyButtonType::Buy);
    }
}

void CarPartSelectionMenu::SetUpgradeStatusByUpgradeLevel(int level) {
    int unlockLevel = 0;
    const bool locked = IsLocked(level, unlockLevel);
    ShowLockState(locked, unlockLevel);
}

// Has a lasting effect besides drawing: showing an open part also stores it as the car's current
// part, so merely stepping onto an owned part equips it. A part that is not open is put on the
// garage car but not stored, which OnDisable relies on.
void CarPartSelectionMenu::UpdateCarPartUi(bool shouldAnimate) {
    const Car car = MenuCar();
    const CarPart kind = carPartCategory;
    const int index = currentPartIndex;
    GarageUI* garage = GarageUI::Instance;
    if (garage) garage->SetGarageCarPart(kind, index, shouldAnimate);
    if (engine::Image* icon = partCategoryIconImage.Get()) icon->SetSprite(CategorySprite());
    // The horsepower figure follows the engine on show, whether or not it is owned.
    if (garage && kind == CarPart::Engine) garage->UpdateHorsePowerCarStat(index);
    if (SoundController* sound = SoundController::Instance) {
        if (kind == CarPart::Paintjob)
            sound->PlayPaintJobChangeSound();
        else
            sound->PlayCarPartChangeSound();
    }
    const CarDataManager* data = CarDataManager::Instance;
    // Without a data manager the part counts as not owned and goes through the lock rule.
    if (data && data->GetPartOpen(car, kind, index)) {
        if (garage) garage->SetCurrentCarPartOwned(true);
        Show(buyButtonGO.Get(), false);
        Show(UnlocksWithUpgradeGO.Get(), false);
        Show(OwnedGO.Get(), true);
        CarDataManager::SetCurrentPart(car, kind, index);
    } else {
        if (garage) garage->SetCurrentCarPartOwned(false);
        SetUpgradeStatusByUpgradeLevel(GarageUI::StoredUpgradeLevel(car));
    }
    const CarPartInfo* info = CarPartInfo::Instance;
    // A missing table and a part without an entry both give nullopt, which clears the name instead
    // of leaving the previous part's.
    const auto container = info ? info->GetCarPartInfoContainer(car, kind, index) : std::nullopt;
    if (partNameText) partNameText->SetText(container ? container->modelName : "");
    if (partManufacturerNameText) partManufacturerNameText->SetText("");
}

void CarPartSelectionMenu::OpenPurchaseDialog(Car car, CarPart part, int index) {
    const int price = CarDataManager::GetPriceForCarPart(car, part, index);
    const CarPartInfo* info = CarPartInfo::Instance;
    const auto container = info ? info->GetCarPartInfoContainer(car, part, index) : std::nullopt;
    const std::string partName = container ? container->modelName : "";
    GarageUI* garage = GarageUI::Instance;
    if (!garage) return;
    // The window gets its texts before its buy button is looked up and given the action for this
    // part.
    garage->SetConfirmCarPartPurchaseUiWindow(part, partName, CarExtensionMethods::GetName(car), CategorySprite());
    UiWindow* window = garage->confirmCarPartPurchaseUiWindow.Get();
    engine::GameObject* buyObject = window ? window->buyButton.Get() : nullptr;
    if (BuyButton* buy = buyObject ? buyObject->GetComponent<BuyButton>() : nullptr) {
        engine::Ref<CarPartSelectionMenu> self = this;
        buy->InitializeButton(
            price, CarDataManager::GetCurrencyForCarPart(car, part, index), true,
            [self, car, part, index] {
                if (CarPartSelectionMenu* menu = self.Get()) {
                    menu->OnPurchaseConfirmed(car, part, index);
                    menu->UpdateCarPartUi(false);
                }
            },
            BuyButton::BuyButtonType::Buy);
    }
    if (engine::GameObject* dialog = garage->ConfirmPurchasePartDialog.Get()) {
        dialog->SetActive(true);
        if (BackStack* stack = BackStack::Instance) stack->AddToBackStack(dialog);
    }
}

void CarPartSelectionMenu::OnPurchaseConfirmed(Car car, CarPart part, int index) {
    GarageUI* garage = GarageUI::Instance;
    if (garage) Show(garage->ConfirmPurchasePartDialog.Get(), false);
    // The purchase must come before the refresh, which asks GetPartOpen: once the part is open,
    // the refresh shows the owned mark and equips it.
    if (const CarDataManager* data = CarDataManager::Instance) data->PurchaseCarPart(car, part, index);
    UpdateCarPartUi(false);
    const CarPartInfo* info = CarPartInfo::Instance;
    const auto container = info ? info->GetCarPartInfoContainer(car, part, index) : std::nullopt;
    if (garage) garage->OnCarPartPurchaseConfirmed(part, container ? container->modelName : "");
}
