/*
 * Runs the garage screen: choosing and showing a car, buying it, fitting and upgrading parts,
 * offering test drives, starting the level and orbiting the camera. currentCarIndex is the shared
 * selection; the parallel lists of models, controllers, visuals and buttons use it as their slot.
 * A selection goes through SetCurrentCarIndex and CarChanged to SetCar, which either shows a
 * finished model or starts LoadCar; Update later builds that model and comes back to SetCar.
 * Initialize has to fill those lists first. Upgrades go through SetGarageUiState and a chain of
 * timed routines.
 */
#include "garage/GarageUI.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/AssetReferenceManager.h"
#include "core/BackStack.h"
#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/CarPartMethods.h"
#include "core/CarStatType.h"
#include "core/CupDataHandlerSO.h"
#include "core/DailyTaskType.h"
#include "core/GameData.h"
#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "core/GameModeTypesForDaily.h"
#include "core/Helpers.h"
#include "core/IDailyTasks.h"
#include "core/IMenus.h"
#include "core/IStorePanel.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "core/PriceData.h"
#include "core/ShopPos.h"
#include "core/SoundController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/math/Easing.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "garage/BuyButton.h"
#include "garage/CarSelectionButtonUI.h"
#include "garage/CarStatSettingsSO.h"
#include "garage/CarStatUI.h"
#include "garage/GarageCarAnimations.h"
#include "garage/GarageCarPlacement.h"
#include "garage/GarageUpgradeUI.h"
#include "garage/GarageViewController.h"
#include "garage/MyBuyButton.h"
#include "garage/MyMainMenuHandle.h"
#include "garage/PartialUpgradeButtonHandler.h"
#include "garage/SwipeHandler.h"
#include "garage/TestDrive.h"
#include "garage/TestDriveSpotLightHandler.h"
#include "garage/TestDriveSpotLightUI.h"
#include "level_objects/SecretCollectibleManager.h"
#include "services/MyAndroid.h"
#include "services/ReportUtils.h"
#include "ui/AnimatedMessage.h"
#include "ui/DialogMgr.h"
#include "ui/PfRes.h"
#include "ui/ScrollRectFocus.h"
#include "ui/UiWindow.h"
#include "vehicles/CarController.h"
#include "vehicles/CarVisualsController.h"
#include "vehicles/EngineFlame.h"

// The first garage to awake claims this, and OnDestroy clears it just when it still points at the
// object being destroyed, so a second instance cannot wipe the first. The key notice's click
// handler reads it at click time instead of keeping a pointer.
GarageUI* GarageUI::Instance = nullptr;

namespace {

void Show(engine::GameObject* o, bool visible) {
    if (o) o->SetActive(visible);
}

void Click() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

void NotEnoughFundsSound() {
    if (SoundController::Instance) SoundController::Instance->PlayNotEnoughFundsSound();
}

bool Owned(Car car) { return CarDataManager::Instance && CarDataManager::Instance->GetIsCarOpen(car); }

// Reads gems for each currency other than Coin, Key included, which is why OnPlayClicked turns key
// cars away before it compares balances. Without a wallet the balance is 0, so a car with a price
// above 0 counts as too expensive.
int Held(Currency currency) {
    const PlayfabDataManager* wallet = PlayfabDataManager::Instance;
    if (!wallet) return 0;
    return currency == Currency::Coin ? wallet->Coins() : wallet->Gems();
}

// Gives -1 for a car outside CarTypes, and LoadCar stops on that. SetCurrentCarIndexByCarType
// searches the same list but falls back to slot 0 instead.
int IndexOf(Car car) {
    for (int i = 0; i < GarageUI::kCarCount; ++i)
        if (GarageUI::CarTypes[static_cast<std::size_t>(i)] == car) return i;
    return -1;
}

}  // namespace

// Binds each member to a string key. The key is written apart from the member name, so renaming a
// member in C++ does not change the key, while editing the string does; LenghtFactorChangingSpeed
// is spelled the same way in both.
void GarageUI::Describe(engine::Fields<GarageUI>& f) {
    f("carUpgradeStorage", &GarageUI::carUpgradeStorage);
    f("carUpgradeSettingsSO", &GarageUI::carUpgradeSettingsSO);
    f("CarPosition", &GarageUI::CarPosition);
    f("CameraTransform", &GarageUI::CameraTransform);
    f("CameraLookAtTransform", &GarageUI::CameraLookAtTransform);
    f("CarSelectionButtonsParent", &GarageUI::CarSelectionButtonsParent);
    f("CarNameText", &GarageUI::CarNameText);
    f("CarUpgradeLevelText", &GarageUI::CarUpgradeLevelText);
    f("CarUnlockedWithKeysPriceText", &GarageUI::CarUnlockedWithKeysPriceText);
    f("ChosenLevelNameTexts", &GarageUI::ChosenLevelNameTexts);
    f("FadeToBlackLength", &GarageUI::FadeToBlackLength);
    f("CarSelectionUiParent", &GarageUI::CarSelectionUiParent);
    f("CustomizationUiParent", &GarageUI::CustomizationUiParent);
    f("CustomizationCancelButtonParent", &GarageUI::CustomizationCancelButtonParent);
    f("CarHiddenScreen", &GarageUI::CarHiddenScreen);
    f("ConfirmPurchasePartDialog", &GarageUI::ConfirmPurchasePartDialog);
    f("CustomizeTabsParent", &GarageUI::CustomizeTabsParent);
    f("TabEngine", &GarageUI::TabEngine);
    f("TabTire", &GarageUI::TabTire);
    f("TabPaintJob", &GarageUI::TabPaintJob);
    f("TabSpoiler", &GarageUI::TabSpoiler);
    f("TabMuffler", &GarageUI::TabMuffler);
    f("TabHoodOrnament", &GarageUI::TabHoodOrnament);
    f("TabFrontBumper", &GarageUI::TabFrontBumper);
    f("TabAccessories", &GarageUI::TabAccessories);
    f("LoadingPanel", &GarageUI::LoadingPanel);
    f("CarSelectionButtonTemplate", &GarageUI::CarSelectionButtonTemplate);
    f("CarDisappearsEffect", &GarageUI::CarDisappearsEffect);
    f("TestDriveButton", &GarageUI::TestDriveButton);
    f("NewCarUnlockedUI", &GarageUI::NewCarUnlockedUI);
    f("CarUpgradeLevelParent", &GarageUI::CarUpgradeLevelParent);
    f("UpgradePreviewParent", &GarageUI::UpgradePreviewParent);
    f("UpgradeButtonParent", &GarageUI::UpgradeButtonParent);
    f("subCanvasDisabledDuringUpgrade", &GarageUI::subCanvasDisabledDuringUpgrade);
    f("m_ObjTopMenu", &GarageUI::m_ObjTopMenu);
    f("CarUpgradeCreator", &GarageUI::CarUpgradeCreator);
    f("CarUpgradeParticle", &GarageUI::CarUpgradeParticle);
    f("garageViewController", &GarageUI::garageViewController);
    f("newCarUnlockedUiWindow", &GarageUI::newCarUnlockedUiWindow);
    f("buyUpgradeUiWindow", &GarageUI::buyUpgradeUiWindow);
    f("confirmCarPartPurchaseUiWindow", &GarageUI::confirmCarPartPurchaseUiWindow);
    f("animatedMessageScript_Main", &GarageUI::animatedMessageScript_Main);
    f("scrollRectSmoothFocus", &GarageUI::scrollRectSmoothFocus);
    f("CarSelectionContentRectTransform", &GarageUI::CarSelectionContentRectTransform);
    f("PowerStatUI", &GarageUI::PowerStatUI);
    f("FlipSpeedStatUI", &GarageUI::FlipSpeedStatUI);
    f("MassStatUI", &GarageUI::MassStatUI);
    f("TopSpeedStatUI", &GarageUI::TopSpeedStatUI);
    f("CarStatSettingsSO", &GarageUI::CarStatSettingsSO);
    f("m_BuyBtn", &GarageUI::m_BuyBtn);
    f("ActiveIfOnlyOneCarAllowedInLevel", &GarageUI::ActiveIfOnlyOneCarAllowedInLevel);
    f("InactiveIfOnlyOneCarAllowedInLevel", &GarageUI::InactiveIfOnlyOneCarAllowedInLevel);
    f("LenghtFactorChangingSpeed", &GarageUI::LenghtFactorChangingSpeed);
    f("garageUpgradeUI", &GarageUI::garageUpgradeUI);
    f("partialUpgradeButtonHandler", &GarageUI::partialUpgradeButtonHandler);
    f("partialUpgradeInfoObject", &GarageUI::partialUpgradeInfoObject);
    f("animatedMessageScript_forCarUpgrade", &GarageUI::animatedMessageScript_forCarUpgrade);
    f("m_rtUpgradeButton", &GarageUI::m_rtUpgradeButton);
    f("m_rtUpgradeButton2", &GarageUI::m_rtUpgradeButton2);
    f("numberOfRandomlySelectedTestDriveCars", &GarageUI::numberOfRandomlySelectedTestDriveCars);
    f("TestDriveNotificationIfOffline", &GarageUI::TestDriveNotificationIfOffline);
    f("TestDriveNotificationIfAdCapped", &GarageUI::TestDriveNotificationIfAdCapped);
    f("testDriveSpotLightUIScript", &GarageUI::testDriveSpotLightUIScript);
    f.Method("OnPlayClicked", &GarageUI::OnPlayClicked);
    f.Method("OnBackClicked", &GarageUI::OnBackClicked);
    f.Method("OnNextCarClicked", &GarageUI::OnNextCarClicked);
    f.Method("OnPreviousCarClicked", &GarageUI::OnPreviousCarClicked);
    f.Method("OpenCustomizationUI", &GarageUI::OpenCustomizationUI);
    f.Method("OpenCarSelectionUI", &GarageUI::OpenCarSelectionUI);
    f.Method("OnUpgradeButtonPressed", &GarageUI::OnUpgradeButtonPressed);
    f.Method("OnUpgradePreviewCancelPressed", &GarageUI::OnUpgradePreviewCancelPressed);
    f.Method("OnTestDriveButtonPressed", &GarageUI::OnTestDriveButtonPressed);
    f.Method("OnStoreButtonClick", &GarageUI::OnStoreButtonClick);
    f.Method("OnSettingsButtonPressed", &GarageUI::OnSettingsButtonPressed);
    f.Method("SavePlayerSavedPartsToCar", &GarageUI::SavePlayerSavedPartsToCar);
    f.Method("SetPlayerSavedPartsToCar", &GarageUI::SetPlayerSavedPartsToCar);
}

void GarageUI::Awake() {
    MyLog::Info("===> [GarageUI Awake]");
    if (!Instance) Instance = this;
    if (!IUpgradeTutorial::Instance) IUpgradeTutorial::Instance = this;
}

void GarageUI::Start() {
    // Initialize and CheckIfWeShouldShowTestDriveButton make the same call; a static flag lets the
    // first one draw the list and turns the others into no-ops, so it does not matter which runs
    // first.
    CreateListOfRandomCarsForTestDrive();
    Show(CarUpgradeCreator.Get(), false);
}

void GarageUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IUpgradeTutorial::Instance == this) IUpgradeTutorial::Instance = nullptr;
    // back_ holds what OnBackButtonPressed.Add returned for a lambda that captures this, so it is
    // let go before the object is gone.
    back_ = {};
}

// ---------------------------------------------------------------- opening

void GarageUI::OnEnable() {
    MyLog::Info("===> [GarageUI OnEnable]");
    // The first opening does the full setup in Initialize, including the level's car rule. Later
    // openings keep the models already made and apply that rule alone, since the level may have
    // changed while the garage was closed.
    if (!isInitialized) {
        isInitialized = true;
        Initialize();
    } else {
        // The rule of the level being opened for, at every opening.
        if (const LevelDataManager* levels = LevelDataManager::Instance) {
            if (const LevelData* level = levels->GetLevelData())
                SetOnlyOneCarAllowedInLevel(level->RecommendedCarIsOnlyPossibleCar, level->RecommendedCar);
        }
    }
    // Repairs a selection that shows a car the player does not own, such as one browsed to before
    // the last closing. An owned saved car wins, then the last owned selection, then the first
    // owned car in CarTypes. A fallback is written to the save first, because the index is then
    // read back from there.
    if (currentCarIndex >= 0 && !Owned(CarType())) {
        if (LocalDataManager* save = LocalDataManager::Instance) {
            if (!Owned(static_cast<Car>(save->CurrentCar()))) {
                // The fallback must itself be owned: the first owned list car when the remembered one is not.
                int fallback = lastSelectedCarThatPlayerOwnsCarIndex;
                if (!Owned(CarTypes[static_cast<std::size_t>(fallback)])) {
                    for (int i = 0; i < kCarCount; ++i)
                        if (Owned(CarTypes[static_cast<std::size_t>(i)])) {
                            fallback = i;
                            break;
                        }
                }
                if (Owned(CarTypes[static_cast<std::size_t>(fallback)]))
                    save->SetCurrentCar(static_cast<int>(CarTypes[static_cast<std::size_t>(fallback)]));
            }
            SetCurrentCarIndexByCarType(static_cast<Car>(save->CurrentCar()));
            CarChanged();
        }
    }
    Common::MyMainMenuHandle::ExecuteGarageToggleAction();
    Show(CarDisappearsEffect.Get(), false);
    Show(LoadingPanel.Get(), false);
    if (IMenus::Instance) IMenus::Instance->ToggleSceneLights(false);
    if (buyUpgradeUiWindow) Show(&buyUpgradeUiWindow->gameObject(), false);
    InitSphericalCoordinates();
    SetCar();
    const std::string header = ChosenLevelName();
    for (auto& t : ChosenLevelNameTexts)
        if (t) t->SetText(header);
    CheckForNewlyUnlockedCarsOrParts();
}

void GarageUI::OnDisable() {
    // A model not made yet is made again at the next opening, not left waiting while closed.
    if (pendingModel_) {
        pendingModel_.reset();
        ++loadGeneration_;
    }
    Common::MyMainMenuHandle::ExecuteGarageToggleAction();
}

// The order matters: BuildCarList sizes the lists and picks the index, and SetCar returns at once
// while cars is empty. The level rule comes later because it may change the selection and show it
// through CarChanged.
void GarageUI::Initialize() {
    testDriveNotificationShown = false;
    Show(TestDriveNotificationIfOffline.Get(), false);
    Show(TestDriveNotificationIfAdCapped.Get(), false);
    CreateListOfRandomCarsForTestDrive();
    Show(NewCarUnlockedUI.Get(), false);
    Show(ConfirmPurchasePartDialog.Get(), false);
    // The priority set in the scene is remembered before a touch can raise it to 999, so
    // SetOrbitCameraPriority can put it back when the finger lifts.
    if (engine::Transform* cam = CameraTransform.Get()) {
        if (auto* vcam = cam->gameObject().GetComponent<engine::VirtualCamera>())
            restingCameraPriority = vcam->priority;
    }
    if (!carAnimations) carAnimations = GetComponent<GarageCarAnimations>();
    BuildCarList();
    SetCar();
    OpenCarSelectionUI();
    if (BackStack* stack = BackStack::Instance) back_ = stack->OnBackButtonPressed.Add([this] { OnBackButton(); });
    if (const LevelDataManager* levels = LevelDataManager::Instance) {
        if (const LevelData* level = levels->GetLevelData())
            SetOnlyOneCarAllowedInLevel(level->RecommendedCarIsOnlyPossibleCar, level->RecommendedCar);
    }
    if (IMenus::Instance) IMenus::Instance->ToggleSceneLights(false);
}

std::string GarageUI::ChosenLevelName() const {
    // The modes are tested in the order cup, event, endless, and the first that holds decides the
    // header; the level's own name is used when none does. A cup without data gives a pair of
    // empty quotes rather than an empty text.
    const GameManager* game = GameManager::Instance;
    if (game && game->IsCup) {
        const CupDataHandlerSO* cups = game->cupDataHandler.Get();
        const CupDataSO* cup = cups ? cups->GetCupData(game->SelectedCupIndex) : nullptr;
        return "\"" + (cup ? cup->CupName : std::string()) + "\"";
    }
    if (game && game->IsEvent) return "每日挑战";
    if (game && game->IsEndless) return "1 无尽模式";
    const LevelDataManager* levels = LevelDataManager::Instance;
    const LevelData* level = levels ? levels->GetLevelData() : nullptr;
    if (!level) return "";
    // The level code is drawn 10 larger than the label it sits in, so a font size of 40 becomes
    // 50. The first label's size serves for all labels, and 40 is used when there is no first
    // label.
    int size = 40;
    if (!ChosenLevelNameTexts.empty() && ChosenLevelNameTexts[0]) size = ChosenLevelNameTexts[0]->fontSize;
    const std::string quoted = LevelDataManager::QuotedName(level);
    return "<color=white><size=" + std::to_string(size + 10) + ">" + level->LevelCode + "</size></color>" +
           (quoted.empty() ? "" : " " + quoted);
}

void GarageUI::BuildCarList() {
    // Resetting to -1 lets the end of the method tell whether the saved car was found in CarTypes;
    // if not, slot 0 is taken. The four lists get kCarCount empty slots each, so one index works
    // in all of them.
    currentCarIndex = -1;
    cars.assign(kCarCount, {});
    visualControllers.assign(kCarCount, {});
    carControllers.assign(kCarCount, {});
    carSelectionButtonUIs.assign(kCarCount, {});
    const Car saved =
        LocalDataManager::Instance ? static_cast<Car>(LocalDataManager::Instance->CurrentCar()) : Car::Charger;
    // x is the running position of the next button, with 85 as margin at both ends and 10 between
    // buttons. Two buttons of width 200 land at 85 and 295, x ends at 505 and the content becomes
    // 590 wide.
    float x = 85;
    engine::World& world = engine::World::Current();
    for (int i = 0; i < kCarCount; ++i) {
        const Car car = CarTypes[static_cast<std::size_t>(i)];
        const bool isSaved = car == saved;
        if (isSaved) SetCurrentCarIndex(i);
        const engine::Template* tmpl = CarSelectionButtonTemplate.Get();
        engine::RectTransform* parent = CarSelectionButtonsParent.Get();
        if (!tmpl || !parent) continue;
        engine::GameObject* copy = world.Instantiate(*tmpl, &parent->transform());
        if (!copy) continue;
        auto* button = copy->GetComponent<CarSelectionButtonUI>();
        carSelectionButtonUIs[static_cast<std::size_t>(i)] = button;
        if (button) {
            button->InitCarButton(car);
            button->SetHighlight(isSaved);
        }
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = {x, 0};
            x += rect->sizeDelta.x + 10;
        }
    }
    if (engine::RectTransform* content = CarSelectionContentRectTransform.Get())
        content->sizeDelta = {x + 85, content->sizeDelta.y};
    if (currentCarIndex < 0) SetCurrentCarIndex(0);
    // The camera factors are set directly, so the first car appears at its own distance without
    // the gliding change that SetCameraDimensions would start.
    lengthFactor = TargetLengthFactor(CarType());
    offsetY = TargetOffsetY(CarType());
}

// ---------------------------------------------------------------- selection

Car GarageUI::CarType() const {
    if (currentCarIndex < 0 || currentCarIndex >= kCarCount) return CarDataManager::CurrentCar();
    return CarTypes[static_cast<std::size_t>(currentCarIndex)];
}

engine::Vector3 GarageUI::CarPos() const { return CarPosition ? CarPosition->Position() : engine::Vector3::zero(); }

engine::Vector3 GarageUI::TargetPos() const {
    return CameraLookAtTransform ? CameraLookAtTransform->Position() : CarPos();
}

// Owned selections are remembered in lastSelectedCarThatPlayerOwnsCarIndex, which OnEnable uses to
// get back from a car that was merely looked at. An index outside 0 to kCarCount - 1 changes
// nothing. Showing the car is a separate step: callers follow with CarChanged or SetCar.
void GarageUI::SetCurrentCarIndex(int index) {
    if (index < 0 || index >= kCarCount) return;
    if (Owned(CarTypes[static_cast<std::size_t>(index)])) lastSelectedCarThatPlayerOwnsCarIndex = index;
    currentCarIndex = index;
}

void GarageUI::SetCurrentCarIndexByCarType(Car car) {
    // A car missing from CarTypes ends up as slot 0, since found starts there.
    int found = 0;
    for (int i = 0; i < kCarCount; ++i)
        if (CarTypes[static_cast<std::size_t>(i)] == car) found = i;
    SetCurrentCarIndex(found);
}

void GarageUI::SetOnlyOneCarAllowedInLevel(bool onlyOneAllowed, Car chosenCar) {
    onlyOneCarAllowedInLevel = onlyOneAllowed;
    for (auto& o : ActiveIfOnlyOneCarAllowedInLevel) Show(o.Get(), onlyOneAllowed);
    for (auto& o : InactiveIfOnlyOneCarAllowedInLevel) Show(o.Get(), !onlyOneAllowed);
    // Lifting the rule leaves the selection as it is; imposing it moves the garage to the level's
    // car even when the player does not own it.
    if (!onlyOneAllowed) return;
    SetCurrentCarIndexByCarType(chosenCar);
    CarChanged();
}

void GarageUI::SaveCarIndex() {
    // A car not owned is shown but never saved.
    if (LocalDataManager* save = LocalDataManager::Instance; save && Owned(CarType()))
        save->SetCurrentCar(static_cast<int>(CarType()));
}

// The common tail of the selection handlers. The index must already be set, since saving, showing
// and the camera each read the car from it.
void GarageUI::CarChanged() {
    SaveCarIndex();
    SetCar();
    ResetOverviewCamera();
    // Switching the effect off and straight on again makes it start over for this car; activating
    // an object that is already active would change nothing.
    Show(CarDisappearsEffect.Get(), false);
    Show(CarDisappearsEffect.Get(), true);
    if (GarageViewController* view = garageViewController.Get()) view->SwitchCarCustomizationInfo();
}

void GarageUI::OnNextCarClicked() {
    // While a template is being fetched the press is ignored, because SetCar would return early
    // and the index would move without its car being shown.
    if (IsLoadingCar) return;
    Click();
    // The steps wrap round: from the last slot, kCarCount - 1, the next one is 0.
    SetCurrentCarIndex(currentCarIndex + 1 >= kCarCount ? 0 : currentCarIndex + 1);
    CarChanged();
}

void GarageUI::OnPreviousCarClicked() {
    if (IsLoadingCar) return;
    Click();
    SetCurrentCarIndex(currentCarIndex - 1 < 0 ? kCarCount - 1 : currentCarIndex - 1);
    CarChanged();
}

void GarageUI::OnCarSelectionButtonClicked(Car c) {
    if (IsLoadingCar) return;
    Click();
    SetCurrentCarIndexByCarType(c);
    CarChanged();
}

// ---------------------------------------------------------------- showing a car

engine::GameObject* GarageUI::ShownModel() const {
    if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(cars.size())) return nullptr;
    return cars[static_cast<std::size_t>(currentCarIndex)].Get();
}

void GarageUI::SetCar() {
    if (cars.empty() || IsLoadingCar || currentCarIndex < 0) return;
    const auto slot = static_cast<std::size_t>(currentCarIndex);
    const Car car = CarType();
    // The car on the spot stays there until the new one is made.
    if (!cars[slot]) {
        // With the slot empty nothing below runs yet: name, price and tabs stay those of the car
        // still standing there until BuildPendingModel fills the slot and calls this method again.
        LoadCar(car);
        return;
    }
    for (auto& model : cars) Show(model.Get(), false);
    for (auto& button : carSelectionButtonUIs)
        if (button) button->SetHighlight(false);
    if (CarSelectionButtonUI* button = carSelectionButtonUIs[slot].Get()) {
        button->SetHighlight(true);
        if (ScrollRectFocus* focus = scrollRectSmoothFocus.Get())
            focus->MoveToTargetRectTransform(button->centerToRectPos.Get());
    }
    const bool hidden = CarDataManager::GetCarIsHidden(car);
    const bool owned = Owned(car);
    const bool keyCar = CarDataManager::DoesCarOpenAlsoWithKeys(car);
    Show(cars[slot].Get(), true);
    if (CarNameText) CarNameText->SetText(CarExtensionMethods::GetName(car));
    if (CarVisualsController* visuals = visualControllers[slot].Get()) visuals->Initialize(car, {});
    if (m_BuyBtn) Show(&m_BuyBtn->gameObject(), !hidden && !owned);
    Show(CustomizeTabsParent.Get(), owned && !hidden);
    if (const CarDataManager* data = CarDataManager::Instance) {
        // A tab for paint or tyres appears from the second part on, since a single one leaves
        // nothing to choose; for engine, spoiler, exhaust and accessories one part is enough. A
        // car with 1 paint job and 1 engine gets the engine tab and no paint tab.
        Show(TabPaintJob.Get(), data->GetNumberOfCarParts(car, CarPart::Paintjob) > 1);
        Show(TabEngine.Get(), data->GetNumberOfCarParts(car, CarPart::Engine) > 0);
        Show(TabTire.Get(), data->GetNumberOfCarParts(car, CarPart::Tire) > 1);
        Show(TabSpoiler.Get(), data->GetNumberOfCarParts(car, CarPart::Spoiler) > 0);
        Show(TabMuffler.Get(), data->GetNumberOfCarParts(car, CarPart::Exhaust) > 0);
        Show(TabAccessories.Get(), data->GetNumberOfCarParts(car, CarPart::Accessories) > 0);
    }
    Show(TabHoodOrnament.Get(), false);
    Show(TabFrontBumper.Get(), false);
    UpdateCarStatUIs(false);
    ShowCurrentUpgradeLevel();
    CheckUpgradeButtonVisibility();
    CheckIfWeShouldShowTestDriveButton();
    UpdateKeyNoticeAndBuyButton(car, owned, hidden, keyCar);
    // The flames go out whenever a car comes on show; SetGarageCarPart lights them again when an
    // engine other than index 0 is fitted with animation.
    SetEngineFlames(false);
    QueueNeighbourTemplates();
}

void GarageUI::QueueNeighbourTemplates() {
    preloadQueue_.clear();
    for (const int step : {1, -1}) {
        // Adding kCarCount keeps the step back from going negative: if there were 20 cars, slot 0
        // would give (0 - 1 + 20) % 20 = 19. With a single car both steps give the current slot,
        // which is left out.
        const int index = (currentCarIndex + step + kCarCount) % kCarCount;
        if (index != currentCarIndex && !cars[static_cast<std::size_t>(index)]) preloadQueue_.push_back(index);
    }
}

void GarageUI::PreloadNextTemplate() {
    // One template a frame, and none while a car is being made: a template
    // read and a model made in the same frame make a visible hitch.
    if (preloadInFlight_ || IsLoadingCar || pendingModel_ || preloadQueue_.empty()) return;
    GameData* data = GameData::Instance;
    if (!data) return;
    const int index = preloadQueue_.front();
    preloadQueue_.erase(preloadQueue_.begin());
    if (cars[static_cast<std::size_t>(index)]) return;
    preloadInFlight_ = true;
    engine::Ref<GarageUI> self = this;
    // The template is not kept here; the request is made so that LoadCar finds it ready later. The
    // Ref covers the case that the garage is gone when the answer comes.
    data->GetCarTemplateAsync(CarTypes[static_cast<std::size_t>(index)], [self](engine::Template*) {
        if (GarageUI* garage = self.Get()) garage->preloadInFlight_ = false;
    });
}

void GarageUI::BuildPendingModel() {
    // Copied before the reset, because the optional's content ends with reset() and SetCar below
    // can start another load.
    const PendingModel pending = *pendingModel_;
    pendingModel_.reset();
    if (pending.generation != loadGeneration_) return;
    // A load for a car no longer shown is dropped; the car shown now gets its own.
    if (CarType() != pending.car) {
        SetCar();
        return;
    }
    engine::Transform* spot = CarPosition.Get();
    engine::World& world = engine::World::Current();
    engine::GameObject* model = spot ? world.Instantiate(*pending.carTemplate, spot->Position(), spot->Rotation())
                                     : world.Instantiate(*pending.carTemplate);
    if (!model) return;
    const auto slot = static_cast<std::size_t>(pending.index);
    visualControllers[slot] = model->GetComponentInChildren<CarVisualsController>(true);
    CarController* controller = model->GetComponentInChildren<CarController>(true);
    carControllers[slot] = controller;
    // The controller is initialised before StandOn measures, so the wheels are read as it leaves
    // them. The height is set while the model is still outside the spot's hierarchy. The model is
    // then hidden until SetCar, called last, finds the slot filled and shows it.
    if (controller) controller->InitializeCarControllerForGarage(pending.car);
    // The spot is the floor's top: the wheels stand on it, not the body's middle.
    if (controller && spot) GarageCarPlacement::StandOn(*model, *controller, spot->Position().y);
    model->SetActive(false);
    if (spot) model->transform().SetParent(spot, true);
    cars[slot] = model;
    SetCar();
}

void GarageUI::UpdateKeyNoticeAndBuyButton(Car car, bool owned, bool hidden, bool keyCar) {
    // The cover is for cars not owned that are hidden or can be opened with keys; a car sold just
    // for coins or gems goes without it. The key amount is written for an owned car too, but the
    // cover is off then.
    Show(CarHiddenScreen.Get(), !owned && (hidden || keyCar));
    if ((hidden || keyCar) && CarUnlockedWithKeysPriceText)
        CarUnlockedWithKeysPriceText->SetText(std::to_string(CarDataManager::GetCarKeyOpenAmount(car)));
    if (owned) return;
    if (Common::MyBuyButton* buy = m_BuyBtn.Get()) {
        buy->SetButton(CarDataManager::GetCarPrice(car), CarSelectionButtonUI::PriceCurrency(car),
                       [this] { BuyCurrentCar(); });
        buy->UpdatePriceColor();
    }
}

void GarageUI::LoadCar(Car car) {
    const int index = IndexOf(car);
    if (index < 0) {
        MyLog::Error("????");
        return;
    }
    GameData* data = GameData::Instance;
    if (!data) return;
    // Set before the request in case the answer comes within the call: set after it, the flag
    // would stay on and block the selection buttons.
    IsLoadingCar = true;
    // The number marks this request as the newest: an answer carrying an older one returns without
    // touching the garage, so it cannot replace a later choice.
    const int generation = ++loadGeneration_;
    engine::Ref<GarageUI> self = this;
    data->GetCarTemplateAsync(car, [self, car, index, generation](engine::Template* carTemplate) {
        GarageUI* garage = self.Get();
        if (!garage || generation != garage->loadGeneration_) return;
        // Two cases end the load here: another car is selected by now, or no template came. In the
        // second SetCar is not called, as asking again at once for the same car could repeat the
        // failure without end.
        if (garage->CarType() != car || !carTemplate) {
            garage->IsLoadingCar = false;
            // A load for a car no longer shown is dropped; the car shown now gets its own.
            if (garage->CarType() != car) garage->SetCar();
            return;
        }
        if (!garage->IsActiveAndEnabled()) {
            // Closed meanwhile: the next opening asks again and has the template at once.
            garage->IsLoadingCar = false;
            return;
        }
        // The model is made in the garage's update of a frame that read no
        // template (reads come first in a frame, so this one's are known);
        // the buttons answer meanwhile, and a new choice drops it.
        garage->pendingModel_ = PendingModel{carTemplate, car, index, generation};
        garage->IsLoadingCar = false;
    });
}

void GarageUI::UpdateCarStatUIs(bool upgradeInProgress) {
    if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(carControllers.size())) return;
    const CarController* controller = carControllers[static_cast<std::size_t>(currentCarIndex)].Get();
    const ::CarStatSettingsSO* settings = CarStatSettingsSO.Get();
    if (!controller || !settings) return;
    const int engine = CarDataManager::GetCurrentCarPart(CarType(), CarPart::Engine);
    if (CarStatUI* bar = PowerStatUI.Get())
        bar->SetStatValues(*settings, *controller, CarStatType::HORSE_POWER, upgradeInProgress, engine);
    if (CarStatUI* bar = FlipSpeedStatUI.Get())
        bar->SetStatValues(*settings, *controller, CarStatType::FLIP_SPEED, upgradeInProgress, 0);
    if (CarStatUI* bar = TopSpeedStatUI.Get())
        bar->SetStatValues(*settings, *controller, CarStatType::TOP_SPEED, upgradeInProgress, 0);
}

// ---------------------------------------------------------------- key notice

void GarageUI::CheckForNewlyUnlockedCarsOrParts() {
    LocalDataManager* save = LocalDataManager::Instance;
    const SecretCollectibleManager* keys = SecretCollectibleManager::Instance;
    if (!save || !keys) return;
    const int total = keys->TotalNumberOfSecretsCollected();
    const int last = save->SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars();
    if (last >= total) return;
    for (const Car car : CarTypes) {
        // For a hidden car the price is what is compared with the key count; for the others that
        // open with keys it is the key amount. Cars of neither sort are passed over.
        int threshold;
        if (CarDataManager::GetCarIsHidden(car))
            threshold = CarDataManager::GetCarPrice(car);
        else if (CarDataManager::DoesCarOpenAlsoWithKeys(car))
            threshold = CarDataManager::GetCarKeyOpenAmount(car);
        else
            continue;
        // Announces a car whose threshold was crossed since the last check. With last 4 and total
        // 7, thresholds 5, 6 and 7 count; 4 was passed before and 8 is not reached. Thresholds
        // below 1 need no keys and are left out.
        if (last < threshold && threshold <= total && threshold >= 1) {
            UiWindow* window = newCarUnlockedUiWindow.Get();
            if (window) {
                if (engine::Button* agree = window->buttonAgree.Get()) {
                    // Old listeners go first, as each would otherwise send the same click to a car
                    // announced earlier.
                    agree->onClick.calls.clear();
                    newCarAgree_ = agree->onClick.AddListener([car] {
                        if (GarageUI::Instance) GarageUI::Instance->OnCarSelectionButtonClicked(car);
                    });
                }
                const std::string name = CarExtensionMethods::GetName(car);
                window->SetupUiWindow(name, "解锁新车!", "你需要收集足够多的钥匙来解锁:" + name);
            }
            newCarAnnounced = car;
            Show(NewCarUnlockedUI.Get(), true);
        }
    }
    // Storing the total moves the lower bound up, so the same car is not announced again at the
    // next opening.
    save->SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars(total);
}

// ---------------------------------------------------------------- purchase

void GarageUI::BuyCurrentCar() {
    const Car car = CarType();
    const int price = CarDataManager::GetCarPrice(car);
    const Currency currency = CarSelectionButtonUI::PriceCurrency(car);
    PlayfabDataManager* wallet = PlayfabDataManager::Instance;
    // The balance is checked again here although OnPlayClicked has done so, since the buy button
    // calls this method directly.
    if (wallet && Held(currency) >= price) {
        if (currency == Currency::Coin)
            wallet->SetCoins(wallet->Coins() - price);
        else
            wallet->SetGems(wallet->Gems() - price);
        OnCarPurchaseConfirmed();
        return;
    }
    if (GameManager::Instance) GameManager::Instance->ToggleStore(true);
    if (IStorePanel* shop = GameManager::Instance ? GameManager::Instance->Shop() : nullptr)
        shop->MoveTo(currency == Currency::Gem ? Common::ShopPos::Gem : Common::ShopPos::Exchange);
}

void GarageUI::OnCarPurchaseConfirmed() {
    const Car car = CarType();
    Common::ReportUtils::BuyCar(car);
    // The experience of what was paid: the catalogue lists every car at a gem price.
    if (PlayfabManager* ops = PlayfabManager::Instance; ops && CarDataManager::Instance)
        ops->BuyItemPaidWith(CarDataManager::Instance->GetCarItemID(car), CarSelectionButtonUI::PriceCurrency(car),
                             CarDataManager::GetCarPrice(car));
    // Setting the same index again is not idle: while the car was not owned, SetCurrentCarIndex
    // did not record it as the last owned one and SaveCarIndex skipped the save. Both need the car
    // to count as owned, so they come after the purchase has been passed to PlayfabManager.
    SetCurrentCarIndex(currentCarIndex);
    SaveCarIndex();
    SetCar();
    if (AnimatedMessage* banner = animatedMessageScript_Main.Get())
        banner->ShowMessage("解锁 :", "\"" + CarExtensionMethods::GetName(car) + "\"");
    Common::MyMainMenuHandle::ExecuteCarPurchasedAction();
}

void GarageUI::OnNotEnoughFunds(Currency currency, int) {
    NotEnoughFundsSound();
    GameManager* game = GameManager::Instance;
    if (!game) return;
    game->ToggleStore(true);
    IStorePanel* shop = game->Shop();
    if (!shop) return;
    if (currency == Currency::Gem) shop->MoveTo(Common::ShopPos::Gem);
    if (currency == Currency::Coin) shop->MoveTo(Common::ShopPos::Exchange);
}

// ---------------------------------------------------------------- play and back

void GarageUI::OnPlayClicked() {
    const Car car = CarType();
    if (!Owned(car)) {
        // A car not owned goes one of three ways: a key car just gives the refusal sound, too
        // small a balance leads to the store, and enough money buys the car. Buying does not start
        // the level; that takes another press.
        if (CarDataManager::GetCarPurchaseCurrency(car) == Currency::Key) {
            NotEnoughFundsSound();
            return;
        }
        const Currency currency = CarSelectionButtonUI::PriceCurrency(car);
        const int price = CarDataManager::GetCarPrice(car);
        if (Held(currency) < price) {
            OnNotEnoughFunds(currency, price);
            return;
        }
        Click();
        BuyCurrentCar();
        return;
    }
    if (SoundController::Instance) SoundController::Instance->PlayCarStartSound();
    if (IMenus::Instance) IMenus::Instance->ToggleSceneLights(true);
    IDailyTasks::Report(DailyTaskType::PlayWithSpecificCar, 1, static_cast<int>(car));
    // Cup is asked first, then endless, then event, and one mode at most is reported. An ordinary
    // level reports the car task alone.
    if (const GameManager* game = GameManager::Instance) {
        if (game->IsCup)
            IDailyTasks::Report(DailyTaskType::PlayGameMode, 1, static_cast<int>(GameModeTypesForDaily::Cups));
        else if (game->IsEndless)
            IDailyTasks::Report(DailyTaskType::PlayGameMode, 1, static_cast<int>(GameModeTypesForDaily::Adventure));
        else if (game->IsEvent)
            IDailyTasks::Report(DailyTaskType::PlayGameMode, 1, static_cast<int>(GameModeTypesForDaily::Challenges));
    }
    Show(LoadingPanel.Get(), true);
    StartRoutine(BeginLevelAtEndOfFrame());
}

engine::Routine GarageUI::BeginLevelAtEndOfFrame() {
    // The screens change once the frame that handled the press is done.
    co_await engine::WaitForEndOfFrame{};
    GameManager* game = GameManager::Instance;
    if (!game) co_return;
    game->CloseMenuAndGarage();
    // The level's car spot creates the saved current car, which is the car on show.
    game->LoadLevel();
}

void GarageUI::OnBackClicked() {
    Click();
    if (GameManager::Instance) GameManager::Instance->ToggleGarage(false);
}

void GarageUI::OpenCustomizationUI() {
    Click();
    if (BackStack::Instance && CustomizationUiParent) BackStack::Instance->AddToBackStack(CustomizationUiParent.Get());
    SetGarageUiState(GarageUiState::CUSTOMIZE_CAR);
}

void GarageUI::OnBackButton() {
    // Reacts in the customization state alone, and just after its panel has been hidden:
    // OpenCustomizationUI put that panel on the BackStack, and while it is still active the press
    // is not yet for this method.
    if (garageUiState != GarageUiState::CUSTOMIZE_CAR) return;
    if (CustomizationUiParent && CustomizationUiParent->ActiveSelf()) return;
    OpenCarSelectionUI();
    if (GarageViewController* view = garageViewController.Get()) view->OnCustomizeExit();
}

void GarageUI::CloseGarage() {
    if (GameManager::Instance) GameManager::Instance->CloseMenuAndGarage();
}

void GarageUI::OpenCarSelectionUI() {
    Click();
    SetGarageUiState(GarageUiState::SELECT_CAR);
    zoomDistance = 0;
    SetCameraDimensions();
}

void GarageUI::SetGarageUiState(GarageUiState state) {
    // The old state is kept apart because garageUiState is overwritten before the preview hooks
    // run. The hooks depend on the change: going from UPGRADE_PREVIEW to UPGRADE_IN_PROGRESS takes
    // the preview parts off, and setting UPGRADE_PREVIEW twice fits them once.
    const GarageUiState before = garageUiState;
    if (state != garageUiState) previousGarageUiState = garageUiState;
    garageUiState = state;
    if (state == GarageUiState::UPGRADE_PREVIEW && before != GarageUiState::UPGRADE_PREVIEW)
        OnUpgradePreviewEnabled(true);
    else if (state != GarageUiState::UPGRADE_PREVIEW && before == GarageUiState::UPGRADE_PREVIEW)
        OnUpgradePreviewEnabled(false);
    Show(CarSelectionUiParent.Get(), state == GarageUiState::SELECT_CAR);
    Show(UpgradeButtonParent.Get(), state == GarageUiState::SELECT_CAR);
    Show(CustomizationUiParent.Get(), state == GarageUiState::CUSTOMIZE_CAR);
    Show(subCanvasDisabledDuringUpgrade.Get(),
         state != GarageUiState::UPGRADE_IN_PROGRESS && state != GarageUiState::UPGRADE_PREVIEW);
    Show(m_ObjTopMenu.Get(), state != GarageUiState::UPGRADE_IN_PROGRESS);
    Show(UpgradePreviewParent.Get(), state == GarageUiState::UPGRADE_PREVIEW);
}

void GarageUI::OnStoreButtonClick() {
    if (GameManager::Instance) GameManager::Instance->ToggleStore(true);
}

void GarageUI::OnSettingsButtonPressed() {
    Click();
    Common::DialogMgr* dialogs = Common::DialogMgr::instance;
    Common::PfRes* res = Common::PfRes::Instance;
    if (dialogs && res) dialogs->ShowDialog(res->pf_Setting.Get());
}

// ---------------------------------------------------------------- parts

void GarageUI::SetGarageCarPart(CarPart part, int index, bool animate) {
    if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(visualControllers.size())) return;
    CarVisualsController* visuals = visualControllers[static_cast<std::size_t>(currentCarIndex)].Get();
    if (!visuals) return;
    visuals->SetCarPart(part, index);
    // The drop plays for an engine other than index 0, the stock part set by
    // SetCarToDefaultCarItems. The part is put on first, because its transform is what the
    // animation is given.
    if (part == CarPart::Engine && index != 0 && animate) {
        if (GarageCarAnimations* anim = carAnimations.Get())
            anim->SetCarPartAnimation(carControllers[static_cast<std::size_t>(currentCarIndex)].Get(),
                                      visuals->GetCarPartTransform(CarPart::Engine), part);
        SetEngineFlames(true);
    }
    if (part == CarPart::Exhaust) SetExhaustFlames(true);
}

void GarageUI::SetEngineFlames(bool enabled) {
    engine::GameObject* model = ShownModel();
    if (!model) return;
    if (EngineFlame* flame = model->GetComponentInChildren<EngineFlame>(true)) flame->ChangeEngineFire(enabled);
}

void GarageUI::SetExhaustFlames(bool enabled) {
    if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(visualControllers.size())) return;
    if (CarVisualsController* visuals = visualControllers[static_cast<std::size_t>(currentCarIndex)].Get())
        visuals->ToggleExhaustFlames(enabled);
}

void GarageUI::SetCurrentCarPartOwned(bool isOwned) { Show(CustomizationCancelButtonParent.Get(), !isOwned); }

void GarageUI::OnCarPartPurchaseConfirmed(CarPart part, const std::string& itemName) {
    if (AnimatedMessage* banner = animatedMessageScript_Main.Get())
        banner->ShowMessage(CarPartMethods::GetName(part) + " 解锁:", "\"" + itemName + "\"");
}

void GarageUI::SetCarToDefaultCarItems(bool onlyVisuals) {
    // Walks the enum by number, so it relies on the kinds running from 0 to Accessories without
    // gaps; a kind added after Accessories would be missed.
    for (int k = 0; k <= static_cast<int>(CarPart::Accessories); ++k) {
        const auto kind = static_cast<CarPart>(k);
        SetGarageCarPart(kind, 0, true);
        // With onlyVisuals the stored choice stays, which is what lets
        // SetPreviouslyUsedCarPartsToCar read it back after a preview.
        if (!onlyVisuals) CarDataManager::SetCurrentCarPart(CarType(), kind, 0);
    }
}

void GarageUI::SetPreviouslyUsedCarPartsToCar() {
    // Stock parts go on first because the stored ids may not name each kind; a kind left out would
    // keep the preview's part.
    SetCarToDefaultCarItems(true);
    const CarDataManager* data = CarDataManager::Instance;
    if (!data) return;
    const std::optional<std::vector<int>> ids = data->CurrentCarParts();
    if (!ids) return;
    for (const CarPartData& part : data->GetCarPartDatas(*ids)) SetGarageCarPart(part.CarPart, part.Index, false);
}

void GarageUI::SetCarPartsToLevel(int level, float delay) {
    // A delay of 0 or more goes through a routine that comes back here with -1, the value that
    // means at once. Even a delay of 0 therefore takes the routine's path.
    if (delay >= 0) {
        StartRoutine(SetCarPartsAfter(level, delay));
        return;
    }
    lastCarLevel = level;
    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    // The ceremony fits the level's parts one by one, paced by the upgrade animations.
    paceFitting_ = true;
    SetCarPartsAccordingToList(
        storage ? storage->GetCarPartsAtLevel(CarType(), std::max(level, 0)) : std::vector<int>{}, false);
    // Cleared straight after, since the flag is read during the call just to choose the path; the
    // timed steps that follow do not look at it. Left on, a saved set would be fitted at ceremony
    // pace.
    paceFitting_ = false;
}

engine::Routine GarageUI::SetCarPartsAfter(int level, float delay) {
    co_await engine::WaitForSeconds{delay};
    SetCarPartsToLevel(level, -1);
}

int GarageUI::GetUpgradeOrderByCarPart(CarPart part) {
    for (std::size_t i = 0; i < carPartOrderInUpgrade.size(); ++i)
        if (carPartOrderInUpgrade[i] == part) return static_cast<int>(i);
    return 6;
}

// The list is put in upgrade order and kept in carPartDataToUpgrade, which the timed routine and
// SetPlayerSavedPartsToCar go on reading afterwards. Depending on paceFitting_ the parts are then
// fitted in a timed chain or all within this call.
void GarageUI::SetCarPartsAccordingToList(std::vector<int> parts, bool defaultFirst) {
    if (parts.empty()) {
        lastCarLevel = 0;
        if (const CarUpgradeStorage* storage = carUpgradeStorage.Get())
            parts = storage->GetCarPartsAtLevel(CarType(), 0);
    }
    if (defaultFirst) SetCarToDefaultCarItems(false);
    const CarDataManager* data = CarDataManager::Instance;
    carPartDataToUpgrade = data ? data->GetCarPartDatas(parts) : std::vector<CarPartData>{};
    // A stable sort keeps parts of the same kind in the order in which GetCarPartDatas gave them,
    // so the later of two is still fitted last.
    std::stable_sort(carPartDataToUpgrade.begin(), carPartDataToUpgrade.end(),
                     [](const CarPartData& a, const CarPartData& b) {
                         return GetUpgradeOrderByCarPart(a.CarPart) < GetUpgradeOrderByCarPart(b.CarPart);
                     });
    // Both paths raise the index before using it, so starting at -1 makes the first part number 0.
    carPartIndex = -1;
    if (paceFitting_)
        StartNextCarUpgradeProcedure();
    else
        FitNextUpgradePart();
}

void GarageUI::FitNextUpgradePart() {
    // The upgrade ceremony paces these one by one; without it they are fitted at once.
    while (++carPartIndex < static_cast<int>(carPartDataToUpgrade.size())) {
        const CarPartData& part = carPartDataToUpgrade[static_cast<std::size_t>(carPartIndex)];
        SetGarageCarPart(part.CarPart, part.Index, false);
    }
}

void GarageUI::SavePlayerSavedPartsToCar() {
    const CarDataManager* data = CarDataManager::Instance;
    LocalDataManager* save = LocalDataManager::Instance;
    if (!data || !save) return;
    std::string text;
    // Ids are joined with an exclamation mark between them: 12 and 40 become 12!40, and a car
    // without stored parts gives an empty text. SetPlayerSavedPartsToCar splits on the same sign,
    // so the two must change together.
    for (int id : data->CurrentCarParts().value_or(std::vector<int>{})) {
        if (!text.empty()) text += "!";
        text += std::to_string(id);
    }
    save->PlayerSavedCarSet(CarType(), text);
}

void GarageUI::SetPlayerSavedPartsToCar() {
    const CarDataManager* data = CarDataManager::Instance;
    const LocalDataManager* save = LocalDataManager::Instance;
    if (!data || !save) return;
    const std::optional<std::string> text = save->PlayerSavedCarGet(CarType());
    // No saved text leaves the car untouched, unlike an empty one, which falls through to the
    // stock parts.
    if (!text) return;
    // Only ids of this car's parts that the player owns are fitted; an empty set is the stock parts.
    std::vector<int> ids;
    std::stringstream in(*text);
    std::string piece;
    while (std::getline(in, piece, '!')) {
        int id = 0;
        std::size_t used = 0;
        // stoi throws on text without a number and on one too large for int. Otherwise used is the
        // count of characters read: 4x gives 4 with used 1 of 2, so the comparison below rejects
        // the piece, while 40 gives used 2 and passes.
        try {
            id = std::stoi(piece, &used);
        } catch (...) {
            used = 0;
        }
        if (used == 0 || used != piece.size()) {
            MyLog::Warn("Saved part set of " + CarExtensionMethods::GetEnumName(CarType()) + ": bad id \"" + piece +
                        "\" skipped");
            continue;
        }
        const std::vector<CarPartData> record = data->GetCarPartDatas({id});
        if (record.empty() || record[0].Car != CarType() ||
            !data->GetPartOpen(CarType(), record[0].CarPart, record[0].Index)) {
            MyLog::Warn("Saved part set of " + CarExtensionMethods::GetEnumName(CarType()) + ": part " + piece +
                        " not owned, skipped");
            continue;
        }
        ids.push_back(id);
    }
    if (ids.empty()) {
        SetCarToDefaultCarItems(false);
        return;
    }
    // The stock choice is stored for each kind before the saved parts are laid over it, so kinds
    // missing from the set do not keep their old part. FitNextUpgradePart leaves the stored choice
    // alone, hence the loop at the end.
    SetCarToDefaultCarItems(false);
    SetCarPartsAccordingToList(ids, false);
    for (const CarPartData& part : carPartDataToUpgrade)
        CarDataManager::SetCurrentCarPart(CarType(), part.CarPart, part.Index);
}

CarUpgradeStorage::Bonuses GarageUI::GetUpgradeLevelBonuses(Car carType) const {
    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    if (!storage) return CarDataManager::GetUpgradeLevelBonuses(carType);
    return storage->GetUpgradeLevelBonuses(carType);
}

bool GarageUI::DoesCarHaveUpgrades(Car carType) const {
    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    return storage && storage->GetAmountOfUpgradeLevelsForCar(carType) > 0;
}

// ---------------------------------------------------------------- orbit placement

float GarageUI::TargetLengthFactor(Car car) { return car == Car::Schoolbus ? 1.3f : 1.0f; }

// SetCameraPos looks at the spot minus this offset, so the bus's -1 aims the camera 1 unit above
// the spot.
float GarageUI::TargetOffsetY(Car car) { return car == Car::Schoolbus ? -1.0f : 0.0f; }

void GarageUI::InitSphericalCoordinates() {
    engine::Transform* cam = CameraTransform.Get();
    if (!cam) return;
    cam->LookAt(TargetPos());
    // The orbit distance is measured once, from where the scene put the camera; on later openings
    // length is no longer near 0 and stays. Measuring again would take a zoomed camera as the
    // base.
    if (std::fabs(length) < 0.001f) length = (cam->Position() - TargetPos()).Magnitude();
    theta = 36;
    fii = 2;
    cam->LookAt(TargetPos());
}

void GarageUI::SetCameraPos() {
    engine::Transform* cam = CameraTransform.Get();
    if (!cam) return;
    // fii is the height angle in degrees: 0 is level with the spot, and the stop at 80 keeps the
    // view away from straight overhead, where the direction for LookAt becomes ambiguous.
    fii = std::clamp(fii, 0.0f, 80.0f);
    const engine::Vector3 dir = engine::Quaternion::Euler(90 - fii, theta, 0) * engine::Vector3::up();
    // Zoom is subtracted from the scaled distance: length 5, factor 1.3 and zoom 1 give 5 * 1.3 -
    // 1 = 5.5.
    cam->SetLocalPosition(dir * (length * lengthFactor - zoomDistance));
    cam->LookAt(CarPos() - engine::Vector3::up() * offsetY);
}

void GarageUI::ResetOverviewCamera() {
    zoomDistance = 0;
    SetCameraPos();
    SetCameraDimensions();
}

void GarageUI::SetCameraDimensions() {
    const Car car = CarType();
    const float targetFactor = TargetLengthFactor(car);
    const float targetOffset = TargetOffsetY(car);
    if (std::fabs(lengthFactor - targetFactor) < 0.001f && std::fabs(offsetY - targetOffset) < 0.001f) return;
    changeDimensionsTimer = 0;
    // The time grows with the change in distance: from 1.0 to 1.3 it is 0.3 times
    // LenghtFactorChangingSpeed. If just the offset differs the time is 0, and
    // UpdateCameraDimensions jumps to the end with t = 1.
    changeDimensionsTime = std::fabs(targetFactor - lengthFactor) * LenghtFactorChangingSpeed;
    origLengthFactor = lengthFactor;
    origOffsetY = offsetY;
    isChangingDimensions = true;
}

void GarageUI::UpdateCameraDimensions(float dt) {
    if (!isChangingDimensions) return;
    changeDimensionsTimer += dt;
    if (changeDimensionsTimer >= changeDimensionsTime) {
        // Holding the timer at its end makes the last step evaluate the curve at exactly 1, so the
        // values land on the target.
        changeDimensionsTimer = changeDimensionsTime;
        isChangingDimensions = false;
    }
    const float t = changeDimensionsTime > 0 ? engine::Easing::Evaluate(engine::Ease::InOutCubic,
                                                                        changeDimensionsTimer / changeDimensionsTime)
                                             : 1.0f;
    const Car car = CarType();
    // Targets are read for the car selected now, while the start values stay fixed. Halfway the
    // curve gives 0.5: a change from 1.0 to 1.3 stands at 1.15, and an offset going from 0 to -1
    // at -0.5.
    lengthFactor = origLengthFactor + (TargetLengthFactor(car) - origLengthFactor) * t;
    offsetY = origOffsetY + (TargetOffsetY(car) - origOffsetY) * t;
}

// The pending model goes first and PreloadNextTemplate second, as the second holds back while a
// model is still waiting. The camera comes last: touch and the dimension glide change the values
// that SetCameraPos turns into a position.
void GarageUI::Update() {
    if (pendingModel_) {
        const AssetReferenceManager* loader = AssetReferenceManager::Instance;
        if (!loader || loader->LastLoadFrame() != engine::Time::FrameCount()) BuildPendingModel();
    }
    PreloadNextTemplate();
    const float dt = engine::Time::DeltaTime();
    UpdateTouch(dt);
    UpdateCameraDimensions(dt);
    SetCameraPos();
}

// ---------------------------------------------------------------- orbit by touch

void GarageUI::SetOrbitCameraPriority(int priority) {
    engine::Transform* cam = CameraTransform.Get();
    if (!cam) return;
    if (auto* vcam = cam->gameObject().GetComponent<engine::VirtualCamera>()) vcam->priority = priority;
}

bool GarageUI::PointerOverUi(engine::Vector2 position) const {
    engine::UiSystem* ui = engine::UiSystem::TryOf(engine::World::Current());
    engine::Graphic* hit = ui ? ui->Raycast(position) : nullptr;
    // The swipe area over the car is a surface, not a control.
    return hit && !hit->gameObject().GetComponent<SwipeHandler>();
}

void GarageUI::OrbitAnglesOf(engine::Vector3 p, float& outTheta, float& outFii) {
    // The reverse of SetCameraPos. For an offset of (0, 3, 4) flat is 4 and len is 5, so the
    // azimuth is 0 and the height is asin(0.6), about 36.9 degrees. The factor 57.29578 turns
    // radians into degrees. A point below the spot is clamped to 0.
    const float flat = std::sqrt(p.x * p.x + p.z * p.z);
    const float len = p.Magnitude();
    // Straight above (or at) the spot the azimuth is undefined: it is kept.
    if (flat > 1e-6f) outTheta = std::atan2(p.x, p.z) * 57.29578f;
    if (len > 1e-6f) outFii = std::clamp(std::asin(std::clamp(p.y / len, -1.0f, 1.0f)) * 57.29578f, 0.0f, 80.0f);
}

// Lets the orbit continue from the part camera's place, so the view does not jump when the finger
// goes down. The zoom makes up the difference in distance: an orbit of 6 and a camera 4 away give
// 2, and SetCameraPos then yields 4 again.
void GarageUI::TakeOverPartView() {
    GarageViewController* view = garageViewController.Get();
    engine::Transform* spot = CarPosition.Get();
    if (!view || !spot) return;
    const engine::Transform* cam = view->CurrentViewCamera();
    if (!cam) return;
    const engine::Vector3 p = spot->InverseTransformPoint(cam->Position());
    OrbitAnglesOf(p, theta, fii);
    zoomDistance = length * lengthFactor - p.Magnitude();
}

void GarageUI::UpdateTouch(float dt) {
    const GarageViewController* view = garageViewController.Get();
    const bool rotatable = !view || view->CameraCanBeRotatedManually();
    const int touches = engine::Input::touchCount();
    // The width divides drag and pinch, which makes them count as a share of the screen; a minimum
    // of 1 avoids a division by zero.
    const float width = std::max(1.0f, static_cast<float>(engine::UiScreen::Width()));
    bool held = false;
    if (touches == 1 && rotatable) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        held = touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
        if (PointerOverUi(touch.position)) {
            // Passing over a control ends the drag: touchStartedOutSideOfUI comes back just with a
            // new Began, so sliding off the control again does not resume turning.
            touchStartedOutSideOfUI = false;
        } else {
            if (touch.phase == engine::TouchPhase::Began) {
                touchPrev = touch.position;
                singleStarted = true;
                touchStartedOutSideOfUI = true;
                if (garageUiState == GarageUiState::CUSTOMIZE_CAR) TakeOverPartView();
            }
            if (held && singleStarted && touchStartedOutSideOfUI) {
                // Taken as old minus new, a drag to the right gives a negative d.x and, with a
                // positive RotatingSpeed, raises theta. The previous point moves on each frame, so
                // each stretch counts once.
                const engine::Vector2 d = (touchPrev - touch.position) * (RotatingSpeed * dt / width);
                touchPrev = touch.position;
                theta -= d.x;
                fii += d.y;
                SetCameraPos();
            }
            // Priority 999 puts the orbit camera in front while the finger turns it; on release
            // the remembered value returns, so another camera can take over again.
            SetOrbitCameraPriority(held && touchStartedOutSideOfUI ? 999 : restingCameraPriority);
        }
    } else if (touches == 2 && rotatable) {
        // A second finger ends the one-finger drag, and the finger left after a pinch has to be
        // put down anew before it turns the camera.
        singleStarted = false;
        const engine::Touch a = engine::Input::GetTouch(0);
        const engine::Touch b = engine::Input::GetTouch(1);
        const bool begun = a.phase == engine::TouchPhase::Began || b.phase == engine::TouchPhase::Began;
        // A pinch begins when one of the two fingers lands. This return also skips the wheel and
        // the automatic turning for the frame.
        if (!zoomStarted && !begun) return;
        zoomStarted = true;
        const float now = (a.position - b.position).Magnitude();
        // Subtracting each finger's delta gives its place in the last frame. Fingers 300 apart
        // that were 260 apart give 40, so with a positive ZoomSpeed spreading them brings the
        // camera closer.
        const float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Magnitude();
        Zoom((now - before) * ZoomSpeed * dt / width);
    } else {
        SetOrbitCameraPriority(restingCameraPriority);
    }
    // The desktop's wheel zooms as a pinch would.
    if (const float wheel = engine::Input::mouseScrollDelta(); wheel != 0 && rotatable) Zoom(wheel * WheelZoomStep);
    if (UseAutoRotating && !(held && touchStartedOutSideOfUI)) {
        theta -= dt * AutoRotatingSpeed;
        SetCameraPos();
    }
}

void GarageUI::Zoom(float delta) {
    zoomDistance += delta;
    // Zooming out stops at the car's normal distance; a negative value, as TakeOverPartView can
    // leave for a far part camera, is brought back to 0 here.
    if (zoomDistance <= 0) zoomDistance = 0;
    lastZoomOverlapTests = 0;
    engine::Transform* cam = CameraTransform.Get();
    const engine::Vector3 spot = CarPos();
    engine::Vector3 dir = cam ? cam->Position() - spot : engine::Vector3::forward();
    if (dir.Magnitude() < 1e-6f) dir = engine::Vector3::forward();
    dir = dir.Normalized();
    // Each step back is one sphere test; the loop ends at 0.1 or at the first clear point.
    while (true) {
        const engine::Vector3 point = spot + dir * (length * lengthFactor - zoomDistance);
        if (zoomDistance <= 0.1f) break;
        ++lastZoomOverlapTests;
        // The sphere grows with the zoom, as its radius is zoomDistance + MinDistance, and the
        // mask lets in the car layer alone. If each test hits, a zoom of 0.35 goes through 0.25
        // and 0.15 to 0.05 and stops after three tests.
        const int hits =
            engine::Physics::OverlapSphereNonAlloc(point, zoomDistance + MinDistance, overlaps_, 1 << GameLayers::Car);
        if (hits == 0) break;
        zoomDistance -= 0.1f;
        if (zoomDistance <= 0) zoomDistance = 0;
        // Being pushed back by the car ends the pinch, and a finger has to land again before
        // UpdateTouch zooms further.
        zoomStarted = false;
    }
    SetCameraPos();
}

void GarageUI::RotateCamera(float delta_x, float delta_y) {
    theta -= delta_x;
    fii += delta_y;
    SetCameraPos();
}

void GarageUI::SetCameraPositionToVirtualCameraPosition(engine::Vector3 position, engine::Vector3 lookAtPosition) {
    const engine::Vector3 d = position - lookAtPosition;
    const float flat = std::sqrt(d.z * d.z + d.x * d.x);
    // Straight above the point the azimuth is undefined: theta is kept.
    if (flat > 1e-6f) {
        // acos covers just 0 to 180 degrees, so the sign of d.x picks the side: an offset of (1,
        // 0, 0) gives 90 and (-1, 0, 0) gives -90.
        const float a = std::acos(std::clamp(d.z / flat, -1.0f, 1.0f)) * 57.29578f;
        theta = d.x > 0 ? a : -a;
    }
    const float len = d.Magnitude();
    if (len > 1e-6f) fii = std::fabs(std::asin(std::clamp(d.y / len, -1.0f, 1.0f)) * 57.29578f);
    if (engine::Transform* cam = CameraTransform.Get()) {
        cam->SetPosition(position);
        cam->LookAt(CarPos() - engine::Vector3::up() * offsetY);
    }
}

// ---------------------------------------------------------------- part shop

int GarageUI::StoredUpgradeLevel(Car car) {
    // -1 stands for no upgrade yet and comes back for a missing profile, a car without an entry
    // and a negative entry alike. Level 0 is thus the first upgrade gained, which callers rely on
    // when they add 1 for the next.
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!profile) return -1;
    const auto& levels = profile->PlayerData.CarLevelData;
    const auto it = levels.find(car);
    if (it == levels.end()) return -1;
    if (it->second < 0) {
        MyLog::Warn("Stored upgrade level " + std::to_string(it->second) + " of " +
                    CarExtensionMethods::GetEnumName(car) + " counts as none");
        return -1;
    }
    return it->second;
}

void GarageUI::SetConfirmCarPartPurchaseUiWindow(CarPart part, const std::string& partName, const std::string& carName,
                                                 std::shared_ptr<engine::Sprite> icon) {
    UiWindow* window = confirmCarPartPurchaseUiWindow.Get();
    if (!window) return;
    window->SetupUiWindow(partName, "",
                          "为" + carName + "购买" + CarPartMethods::GetName(part) + ":\n" + partName + "?",
                          std::move(icon));
}

void GarageUI::UpdateHorsePowerCarStat(int engineLevel) {
    if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(carControllers.size())) return;
    const CarController* controller = carControllers[static_cast<std::size_t>(currentCarIndex)].Get();
    const ::CarStatSettingsSO* settings = CarStatSettingsSO.Get();
    if (!controller || !settings) return;
    if (CarStatUI* bar = PowerStatUI.Get())
        bar->SetStatValues(*settings, *controller, CarStatType::HORSE_POWER, false, engineLevel);
}

// ---------------------------------------------------------------- upgrades

bool GarageUI::HasNextUpgradeLevel() const {
    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    if (!storage) return false;
    // Levels are numbered from 0 to n - 1. With n = 3, stored levels -1, 0 and 1 have a next one
    // and 2 does not.
    const int n = storage->GetAmountOfUpgradeLevelsForCar(CarType());
    return n > 0 && StoredUpgradeLevel(CarType()) < n - 1;
}

engine::RectTransform* GarageUI::UpgradeBtnRectTransform() const { return m_rtUpgradeButton.Get(); }

engine::RectTransform* GarageUI::UpgradeBtnRectTransform2() const { return m_rtUpgradeButton2.Get(); }

void GarageUI::CheckUpgradeButtonVisibility() {
    const bool visible = Owned(CarType()) && HasNextUpgradeLevel();
    if (GarageUpgradeUI* ui = garageUpgradeUI.Get()) ui->SetCurrentUpgradeButtonEnabled(visible);
}

void GarageUI::ShowCurrentUpgradeLevel() {
    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    const int n = storage ? storage->GetAmountOfUpgradeLevelsForCar(CarType()) : 0;
    if (n <= 0) {
        Show(CarUpgradeLevelParent.Get(), false);
        if (CarUpgradeLevelText) CarUpgradeLevelText->SetText("");
        return;
    }
    Show(CarUpgradeLevelParent.Get(), true);
    // The player sees levels from 1, and having no upgrade counts as level 1: stored -1 shows 1,
    // stored 0 shows 2.
    if (CarUpgradeLevelText) CarUpgradeLevelText->SetText(std::to_string(StoredUpgradeLevel(CarType()) + 2));
}

void GarageUI::OnUpgradeButtonPressed() {
    // The window is filled before it is shown, and the state change comes last because it puts the
    // next level's parts on the car.
    UpdateUpgradeView();
    if (UiWindow* window = buyUpgradeUiWindow.Get()) Show(&window->gameObject(), true);
    SetGarageUiState(GarageUiState::UPGRADE_PREVIEW);
}

void GarageUI::UpdateUpgradeView() {
    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    UiWindow* window = buyUpgradeUiWindow.Get();
    const Car car = CarType();
    if (!storage || !window || storage->GetAmountOfUpgradeLevelsForCar(car) <= 0) return;
    // L is the level being offered; with nothing stored it is 0. The prices, parts, advert ranges
    // and settings below are read for L.
    const int L = StoredUpgradeLevel(car) + 1;
    const bool next = HasNextUpgradeLevel();
    const CarUpgradeStorage::Prices prices = storage->GetCurrencyPricesForCarAtLevel(car, L);
    // Both buttons go through the same steps, with the price list indexed by the currency's enum
    // value. The price is captured by value, since the loop's variable is gone when the click
    // comes.
    for (const auto& [field, currency] :
         {std::pair{window->buyButton.Get(), Currency::Gem}, std::pair{window->buyButton_2.Get(), Currency::Coin}}) {
        BuyButton* buy = field ? field->GetComponent<BuyButton>() : nullptr;
        if (!buy) continue;
        const PriceData price{currency, prices[static_cast<std::size_t>(currency)]};
        // Past the last level nothing is charged: the click is refused before the price is taken.
        buy->InitializeButton(
            price.amount, currency, next,
            [this, price] {
                UpgradeBought(price);
                Click();
            },
            BuyButton::BuyButtonType::Upgrade);
    }
    // The limits cut the levels into three ranges. If they were 2 and 5, levels 0 and 1 could be
    // had for one advert, 2 to 4 for a series, and from 5 on just for coins or gems.
    const bool advertRange = L < maxLevelForUpgradeAdOnly;
    const bool seriesRange = L >= maxLevelForUpgradeAdOnly && L < maxLevelForPartialUpgradePossible;
    if (engine::Button* agree = window->buttonAgree.Get()) {
        Show(&agree->gameObject(), advertRange);
        if (advertRange) {
            // This method runs at each press of the upgrade button, so the old listener goes
            // before a new one is added; otherwise one click would play several adverts.
            agree->onClick.calls.clear();
            advertButton_ = agree->onClick.AddListener([this] {
                OnUpgradeWithRewardedAdButtonPressed();
                Click();
            });
        }
    }
    if (PartialUpgradeButtonHandler* series = partialUpgradeButtonHandler.Get()) {
        Show(&series->gameObject(), seriesRange);
        if (seriesRange) {
            const CarUpgradeSettingsSO* settings = carUpgradeSettingsSO.Get();
            const LocalDataManager* save = LocalDataManager::Instance;
            series->SetPartialUpgradeSections(settings ? settings->GetAmountOfUpgradePartsForLevel(L) : 0,
                                              save ? save->GetPartialUpgradeProgressPerCar(car) : 0);
        }
    }
    Show(partialUpgradeInfoObject.Get(), seriesRange);
    std::string body = std::to_string(storage->GetCarPartsAtLevel(car, L).size()) + " 新自定义部件!";
    const auto changes = [&](CarStatType stat) {
        // The call asks for the difference at the next level, so it is given L - 1, the level the
        // car has now. The small limit keeps rounding from counting as a change.
        return std::fabs(storage->GetLevelBonusDifferenceForCarAtNextLevelByCarStatType(car, L - 1, stat)) > 0.0001f;
    };
    if (changes(CarStatType::HORSE_POWER)) body += "\n功率提升";
    if (changes(CarStatType::FLIP_SPEED)) body += "\n翻转速度提升!";
    if (changes(CarStatType::TOP_SPEED)) body += "\n最高速度提升!";
    // The offered level L is displayed as L + 2, in line with ShowCurrentUpgradeLevel: for a car
    // without upgrades L is 0 and the window says lvl 2.
    window->SetupUiWindow("升级", "lvl " + std::to_string(L + 2), body);
}

void GarageUI::OnUpgradeWithRewardedAdButtonPressed() {
    // The advert can outlast the garage, so the callback holds a Ref and does nothing once the
    // object is gone. The upgrade is given in the callback, not by the press.
    engine::Ref<GarageUI> self = this;
    Common::MyAndroid::PlayVideoAd("升级汽车", [self] {
        if (GarageUI* garage = self.Get()) garage->OnUpgradePurchasedSuccessfully(Common::UpgradeWay::Video);
    });
}

void GarageUI::OnPartialUpgradeWithRewardedAdButtonPressed() {
    Click();
    engine::Ref<GarageUI> self = this;
    Common::MyAndroid::PlayVideoAd("OnPartialUpgradeWithRewardedAdButtonPressed", [self] {
        if (GarageUI* garage = self.Get()) garage->OnPartialUpgradePaidForSuccessfully();
    });
}

void GarageUI::UpgradeBought(PriceData priceData) {
    OnUpgradePurchasedSuccessfully(priceData.currency == Currency::Gem ? Common::UpgradeWay::Gem
                                                                       : Common::UpgradeWay::Coin);
}

void GarageUI::OnPartialUpgradePaidForSuccessfully() {
    LocalDataManager* save = LocalDataManager::Instance;
    const CarUpgradeSettingsSO* settings = carUpgradeSettingsSO.Get();
    const Car car = CarType();
    // p counts the advert just watched. If 3 are needed and 1 was stored, p is 2 and is saved;
    // with 2 stored it is 3 and the whole upgrade is granted, after which
    // OnUpgradePurchasedSuccessfully sets the progress back to 0.
    const int p = (save ? save->GetPartialUpgradeProgressPerCar(car) : 0) + 1;
    const int needed = settings ? settings->GetAmountOfUpgradePartsForLevel(StoredUpgradeLevel(car) + 1) : -1;
    if (p >= needed) {
        OnUpgradePurchasedSuccessfully(Common::UpgradeWay::Video);
        return;
    }
    if (save) save->SetPartialUpgradeProgressPerCar(car, p);
    if (PartialUpgradeButtonHandler* series = partialUpgradeButtonHandler.Get())
        series->SetPartialUpgradeSections(needed, p);
}

void GarageUI::OnUpgradePurchasedSuccessfully(Common::UpgradeWay way) {
    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    const Car car = CarType();
    const int n = storage ? storage->GetAmountOfUpgradeLevelsForCar(car) : 0;
    if (!storage || n <= 0) return;
    // s is the level before the purchase and stays fixed even when the stored one changes below,
    // so the later sums keep their meaning: s + 1 is the level gained and s + 3 the number shown.
    // From -1 these are 0 and 2.
    const int s = StoredUpgradeLevel(car);
    if (s >= n - 1) {
        // Nothing to grant: no level, no ceremony, no experience.
        MyLog::Error("Player just paid for upgrade while at max level?");
        return;
    }
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        // A stored level below 0 counts as none and is dropped before the first grant.
        auto& levels = profile->PlayerData.CarLevelData;
        if (auto it = levels.find(car); it != levels.end() && it->second < 0) levels.erase(it);
    }
    storage->UnlockUpgradeForCar(car, s);
    // The short delay matters: the state change below leaves UPGRADE_PREVIEW, which puts the
    // previously used parts back on the car at once. Without the delay the ceremony would start
    // before that reset.
    SetCarPartsToLevel(s + 1, 0.3f);
    const int banner = s + 3;
    Common::ReportUtils::UpgradeCar(car, std::max(s, 0), way);
    if (UiWindow* window = buyUpgradeUiWindow.Get()) Show(&window->gameObject(), false);
    CheckUpgradeButtonVisibility();
    if (SoundController::Instance) SoundController::Instance->PlayCarUpgradedSound();
    if (AnimatedMessage* message = animatedMessageScript_forCarUpgrade.Get())
        message->ShowMessage(CarExtensionMethods::GetName(car) + " 升级 ", "LVL " + std::to_string(banner));
    ++upgradesGranted;
    if (GarageViewController* view = garageViewController.Get()) view->OnUpgradeGained();
    SetGarageUiState(GarageUiState::UPGRADE_IN_PROGRESS);
    // Coins or gems can buy the level in the middle of an advert series, so the progress is
    // cleared for each way of paying.
    if (LocalDataManager* save = LocalDataManager::Instance) save->SetPartialUpgradeProgressPerCar(car, 0);
}

void GarageUI::OnUpgradePreviewEnabled(bool isEnabled) {
    if (isEnabled)
        SetNextCarUpgradeLevelPartsToCar();
    else
        SetPreviouslyUsedCarPartsToCar();
}

void GarageUI::OnUpgradePreviewCancelPressed() {
    Click();
    if (UiWindow* window = buyUpgradeUiWindow.Get()) Show(&window->gameObject(), false);
    SetGarageUiState(GarageUiState::SELECT_CAR);
}

void GarageUI::SetNextCarUpgradeLevelPartsToCar() {
    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    const CarDataManager* data = CarDataManager::Instance;
    if (!storage || !data || !HasNextUpgradeLevel()) return;
    const std::vector<int> ids = storage->GetCarPartsAtLevel(CarType(), StoredUpgradeLevel(CarType()) + 1);
    // With animate set, a new engine drops in. The stored choice is not written, so cancelling can
    // restore the car from it.
    for (const CarPartData& part : data->GetCarPartDatas(ids)) SetGarageCarPart(part.CarPart, part.Index, true);
}

// One step of the ceremony: moves to the next part, starts its visual and leaves a routine to fit
// it, which then calls back here. The chain ends when the index reaches the list's size, and the
// bars and the level number are refreshed then.
void GarageUI::StartNextCarUpgradeProcedure() {
    ++carPartIndex;
    if (carPartIndex >= static_cast<int>(carPartDataToUpgrade.size())) {
        fittingUpgrade_ = false;
        UpdateCarStatUIs(true);
        ShowCurrentUpgradeLevel();
        return;
    }
    fittingUpgrade_ = true;
    const CarPartData& part = carPartDataToUpgrade[static_cast<std::size_t>(carPartIndex)];
    CarVisualsController* visuals = currentCarIndex >= 0 && currentCarIndex < static_cast<int>(visualControllers.size())
                                        ? visualControllers[static_cast<std::size_t>(currentCarIndex)].Get()
                                        : nullptr;
    if (visuals) visuals->UpgradeCarPartOnLevelUp(part.CarPart);
    if (part.CarPart == CarPart::Paintjob) {
        MakeUpgradeParticle(visuals);
        UpgradeCarPartOnLevel();
    }
    // The kinds without an upgrade animation have no events: the sequence stops there.
    if (part.CarPart == CarPart::HoodOrnament || part.CarPart == CarPart::FrontBumper) {
        fittingUpgrade_ = false;
        return;
    }
    // Raising the number here makes a routine of an earlier ceremony stop at its check, so two
    // chains do not advance carPartIndex together.
    StartRoutine(UpgradeAnimationEvents(++fittingGeneration_));
}

void GarageUI::MakeUpgradeParticle(CarVisualsController* visuals) {
    engine::World& world = engine::World::Current();
    if (engine::GameObject* last = latesUpgradeSystem.Get()) world.Destroy(last);
    latesUpgradeSystem = {};
    const engine::Template* sparkle = CarUpgradeParticle.Get();
    engine::Transform* parent = visuals ? visuals->GetEffectVisualParent() : nullptr;
    if (!parent) {
        engine::GameObject* model = ShownModel();
        parent = model ? &model->transform() : nullptr;
    }
    if (!sparkle || !parent) return;
    engine::GameObject* effect = world.Instantiate(*sparkle, parent);
    if (!effect) return;
    latesUpgradeSystem = effect;
    // Our particles are flat sparks, not meshes: the car's body gives the
    // sphere they fly out of instead, so they wrap the car whatever its size.
    const engine::MeshRenderer* renderer = visuals ? visuals->CarMeshRenderer.Get() : nullptr;
    const engine::MeshFilter* filter = renderer ? renderer->gameObject().GetComponent<engine::MeshFilter>() : nullptr;
    // The visuals' own mesh is preferred and the mesh filter's drawn one is second choice; without
    // either the effect keeps the radius of its template.
    const engine::Mesh* body = visuals && visuals->CarMesh ? visuals->CarMesh.Get()
                               : filter                    ? filter->DrawnMesh().get()
                                                           : nullptr;
    if (!body) return;
    const engine::Vector3 scale = renderer ? renderer->transform().LossyScale() : engine::Vector3::one();
    const engine::Vector3 e = body->GetBounds().extents;
    // The largest half-size after scaling is used, and fabs handles a mirrored, negative scale.
    // Extents (1, 0.5, 2) at a scale of 1.5 give 3.
    const float radius = std::max({std::fabs(e.x * scale.x), std::fabs(e.y * scale.y), std::fabs(e.z * scale.z)});
    if (radius <= 0) return;
    std::vector<engine::ParticleSystem*> systems;
    effect->GetComponentsInChildren(systems, true);
    for (engine::ParticleSystem* system : systems)
        if (system->shape.shapeType == engine::ParticleShapeType::Sphere) system->shape.radius = radius;
}

engine::Routine GarageUI::UpgradeAnimationEvents(int generation) {
    // The upgrade animation's events: fit the part, its sound, then the next part.
    co_await engine::WaitForSeconds{upgradePartStepTime};
    // Checked after the wait, because in the meantime a newer step may have begun or the list been
    // replaced; the range test then covers a shorter list.
    if (generation != fittingGeneration_) co_return;
    if (carPartIndex < 0 || carPartIndex >= static_cast<int>(carPartDataToUpgrade.size())) co_return;
    const CarPart kind = carPartDataToUpgrade[static_cast<std::size_t>(carPartIndex)].CarPart;
    UpgradeCarPartOnLevel();
    if (SoundController* sound = SoundController::Instance) {
        if (kind == CarPart::Paintjob)
            sound->PlayPaintJobChangeSound();
        else
            sound->PlayCarPartChangeSound();
    }
    StartNextCarUpgradeProcedure();
}

void GarageUI::UpgradeCarPartOnLevel() {
    if (carPartIndex < 0 || carPartIndex >= static_cast<int>(carPartDataToUpgrade.size())) return;
    const CarPartData& part = carPartDataToUpgrade[static_cast<std::size_t>(carPartIndex)];
    // Unlike FitNextUpgradePart, this method also stores the part as the car's choice, so the
    // parts fitted so far stay chosen even if the ceremony does not reach its last one.
    SetGarageCarPart(part.CarPart, part.Index, false);
    CarDataManager::SetCurrentCarPart(CarType(), part.CarPart, part.Index);
}

void GarageUI::ShowCarUpgradeLevelAtForCar(Car car, int lvl) {
    if (car != CarType()) return;
    SetCarToDefaultCarItems(true);
    SetCarPartsToLevel(lvl, -1);
}

// ---------------------------------------------------------------- test drive

void GarageUI::ResetStatics() {
    // These values are static and outlive a garage object; clearing the flag as well makes the
    // next call of CreateListOfRandomCarsForTestDrive draw anew.
    CarsAvailableForTestDrive_SelectedRandomCars.clear();
    listOfRandomCarsForTestDrive_isInitialized = false;
    spotLightedCar = Car::None;
}

void GarageUI::CreateListOfRandomCarsForTestDrive() {
    if (listOfRandomCarsForTestDrive_isInitialized) return;
    // Set before the work, so the list is drawn once and kept until ResetStatics, not drawn at
    // each opening.
    listOfRandomCarsForTestDrive_isInitialized = true;
    if (const GameManager* game = GameManager::Instance)
        spotLightedCar = TestDriveSpotLightHandler::GetCarFromListByDayNumber(game->GetFeatureCarDayIndex());
    std::vector<Car> options;
    for (Car car : CarsAvailableForTestDrive_RandomOptions)
        if (!Owned(car)) options.push_back(car);
    options = Helpers::Randomize(options);
    const int keep = GarageUI::Instance ? GarageUI::Instance->numberOfRandomlySelectedTestDriveCars : 4;
    // If 7 cars are left and 4 are kept, the first 4 of the shuffled list stay; a shorter list
    // stays whole, and a negative setting counts as 0.
    if (static_cast<int>(options.size()) > keep) options.resize(static_cast<std::size_t>(std::max(keep, 0)));
    CarsAvailableForTestDrive_SelectedRandomCars = options;
}

bool GarageUI::CarIsApprovedForTestDrive(Car c) const {
    // Three sources are each enough on their own: the spotlighted car, the fixed list and the
    // random draw. Ownership is not tested here; CheckIfWeShouldShowTestDriveButton does that.
    if (c == spotLightedCar) return true;
    const auto& always = CarsAvailableForTestDrive_Always;
    if (std::find(always.begin(), always.end(), c) != always.end()) return true;
    const auto& drawn = CarsAvailableForTestDrive_SelectedRandomCars;
    return std::find(drawn.begin(), drawn.end(), c) != drawn.end();
}

void GarageUI::CheckIfWeShouldShowTestDriveButton() {
    CreateListOfRandomCarsForTestDrive();
    const bool cup = GameManager::Instance && GameManager::Instance->IsCup;
    const Car car = CarType();
    // The same four conditions are applied to the shown car here and to each car button below, so
    // a marker in the list matches what the button offers once that car is selected.
    Show(TestDriveButton.Get(),
         !Owned(car) && !CarDataManager::GetCarIsHidden(car) && CarIsApprovedForTestDrive(car) && !cup);
    for (std::size_t i = 0; i < carSelectionButtonUIs.size() && i < CarTypes.size(); ++i) {
        CarSelectionButtonUI* button = carSelectionButtonUIs[i].Get();
        if (!button) continue;
        const Car each = CarTypes[i];
        button->SetTestDriveAvailable(!cup && !Owned(each) && !CarDataManager::GetCarIsHidden(each) &&
                                      CarIsApprovedForTestDrive(each));
    }
    if (TestDriveSpotLightUI* spot = testDriveSpotLightUIScript.Get())
        Show(&spot->gameObject(), !cup && spot->InitSpotLight(spotLightedCar, true));
}

void GarageUI::OnSpotLightCarButtonClicked(Car c) { OnCarSelectionButtonClicked(c); }

void GarageUI::OnTestDriveButtonPressed() {
    engine::Ref<GarageUI> self = this;
    Common::MyAndroid::PlayVideoAd("试驾", [self] {
        GarageUI* garage = self.Get();
        if (!garage) return;
        MyLog::Info("试驾成功!");
        // The choice goes into static fields because the garage is closed before the level loads,
        // and it is set before the routine starts. The car need not be owned, and nothing here
        // writes it to the save.
        TestDrive::TestDriveCar = garage->CarType();
        TestDrive::TestDrivePaintjob = 0;
        TestDrive::IsTestDriving = true;
        if (SoundController::Instance) SoundController::Instance->PlayCarStartSound();
        if (IMenus::Instance) IMenus::Instance->ToggleSceneLights(true);
        Show(garage->LoadingPanel.Get(), true);
        garage->StartRoutine(garage->BeginLevelAtEndOfFrame());
    });
}
