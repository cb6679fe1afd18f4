#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Car.h"
#include "core/CarPart.h"
#include "core/CarPartData.h"
#include "core/CarUpgradeSettingsSO.h"
#include "core/CarUpgradeStorage.h"
#include "core/Currency.h"
#include "core/GarageCarTypes.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "garage/GarageUiState.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Common {
class MyBuyButton;
}
class AnimatedMessage;
class CarController;
class CarSelectionButtonUI;
class CarStatSettingsSO;
class CarStatUI;
class CarVisualsController;
class GarageCarAnimations;
class GarageViewController;
class ScrollRectFocus;
class UiWindow;

/// The garage screen: one car at a time on the spot, the list of the 31
/// garage cars below, the car's stats, its price or key notice, and Play,
/// which starts the selected level with the car shown. Each car model is
/// loaded at its first showing and kept for the run.
class GarageUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GarageUI>& f);

    static GarageUI* Instance;
    /// The garage's car list in display order (core/GarageCarTypes.h).
    static constexpr const std::array<Car, 31>& CarTypes = GarageCarTypes;
    static constexpr int kCarCount = static_cast<int>(GarageCarTypes.size());

    // Camera size of the shown car and the orbit's placement.
    float lengthFactor = 1;
    float offsetY = 0;

    engine::AssetRef<CarUpgradeStorage> carUpgradeStorage;
    engine::AssetRef<CarUpgradeSettingsSO> carUpgradeSettingsSO;

    engine::Ref<engine::Transform> CarPosition;
    engine::Ref<engine::Transform> CameraTransform;
    engine::Ref<engine::Transform> CameraLookAtTransform;
    engine::Ref<engine::RectTransform> CarSelectionButtonsParent;
    engine::Ref<engine::Text> CarNameText;
    engine::Ref<engine::Text> CarUpgradeLevelText;
    engine::Ref<engine::Text> CarUnlockedWithKeysPriceText;
    std::vector<engine::Ref<engine::Text>> ChosenLevelNameTexts;

    float FadeToBlackLength = 0.25f;

    engine::Ref<engine::GameObject> CarSelectionUiParent;
    engine::Ref<engine::GameObject> CustomizationUiParent;
    engine::Ref<engine::GameObject> CustomizationCancelButtonParent;
    engine::Ref<engine::GameObject> CarHiddenScreen;
    engine::Ref<engine::GameObject> ConfirmPurchasePartDialog;
    engine::Ref<engine::GameObject> CustomizeTabsParent;
    engine::Ref<engine::GameObject> TabEngine, TabTire, TabPaintJob, TabSpoiler, TabMuffler, TabHoodOrnament,
        TabFrontBumper, TabAccessories;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::AssetRef<engine::Template> CarSelectionButtonTemplate;
    engine::Ref<engine::GameObject> CarDisappearsEffect;
    engine::Ref<engine::GameObject> TestDriveButton;
    engine::Ref<engine::GameObject> NewCarUnlockedUI;
    engine::Ref<engine::GameObject> CarUpgradeLevelParent;
    engine::Ref<engine::GameObject> UpgradePreviewParent;
    engine::Ref<engine::GameObject> UpgradeButtonParent;
    engine::Ref<engine::GameObject> subCanvasDisabledDuringUpgrade;
    engine::Ref<engine::GameObject> m_ObjTopMenu;

    engine::Ref<GarageViewController> garageViewController;
    engine::Ref<UiWindow> newCarUnlockedUiWindow;
    engine::Ref<UiWindow> buyUpgradeUiWindow;
    engine::Ref<UiWindow> confirmCarPartPurchaseUiWindow;
    engine::Ref<AnimatedMessage> animatedMessageScript_Main;
    engine::Ref<ScrollRectFocus> scrollRectSmoothFocus;
    engine::Ref<engine::RectTransform> CarSelectionContentRectTransform;

    engine::Ref<CarStatUI> PowerStatUI, FlipSpeedStatUI, MassStatUI, TopSpeedStatUI;
    engine::AssetRef<::CarStatSettingsSO> CarStatSettingsSO;
    engine::Ref<Common::MyBuyButton> m_BuyBtn;

    GarageUiState garageUiState = GarageUiState::CUSTOMIZE_CAR;
    GarageUiState previousGarageUiState = GarageUiState::CUSTOMIZE_CAR;

    // One slot per list position.
    std::vector<engine::Ref<engine::GameObject>> cars;
    std::vector<engine::Ref<CarVisualsController>> visualControllers;
    std::vector<engine::Ref<CarController>> carControllers;
    std::vector<engine::Ref<CarSelectionButtonUI>> carSelectionButtonUIs;

    /// List position of the shown car; -1 until the list picks one.
    int currentCarIndex = -1;
    /// The last list position shown whose car is owned.
    int lastSelectedCarThatPlayerOwnsCarIndex = 1;

    engine::Ref<GarageCarAnimations> carAnimations;

    bool onlyOneCarAllowedInLevel = true;
    std::vector<engine::Ref<engine::GameObject>> ActiveIfOnlyOneCarAllowedInLevel;
    std::vector<engine::Ref<engine::GameObject>> InactiveIfOnlyOneCarAllowedInLevel;

    int maxLevelForUpgradeAdOnly = 5;
    int maxLevelForPartialUpgradePossible = 10;
    bool isInitialized = false;

    // Per-car camera size transition.
    float LenghtFactorChangingSpeed = 1;
    bool isChangingDimensions = false;
    float changeDimensionsTimer = 0;
    float changeDimensionsTime = 0;
    float origLengthFactor = 1;
    float origOffsetY = 0;

    /// The order the upgrade sequence fits part kinds in.
    static constexpr std::array<CarPart, 6> carPartOrderInUpgrade = {
        CarPart::Engine, CarPart::Accessories, CarPart::Paintjob, CarPart::Tire, CarPart::Spoiler, CarPart::Exhaust};
    bool IsLoadingCar = false;

    // Orbit placement.
    float zoomDistance = 0;
    float length = 0;
    float theta = 36;
    float fii = 2;

    /// The parts the upgrade sequence fits next, and where it is.
    std::vector<CarPartData> carPartDataToUpgrade;
    int carPartIndex = -1;
    int lastCarLevel = 0;
    /// The car the new-car window was last set up for; None before any.
    Car newCarAnnounced = Car::None;

    /// The car on show: the list car at currentCarIndex, else the saved current car.
    Car CarType() const;
    engine::Vector3 CarPos() const;
    engine::Vector3 TargetPos() const;

    // Buttons.
    void OnNextCarClicked();
    void OnPreviousCarClicked();
    /// Play: an owned car starts the selected level at the end of the frame;
    /// a car not owned is a purchase attempt.
    void OnPlayClicked();
    /// Back to the main menu.
    void OnBackClicked();
    void OpenCustomizationUI();
    void OnStoreButtonClick();
    void OnSettingsButtonPressed();
    void SavePlayerSavedPartsToCar();
    void SetPlayerSavedPartsToCar();

    void OnCarSelectionButtonClicked(Car c);
    /// Not enough of the currency: the store opens at the section that brings it.
    void OnNotEnoughFunds(Currency currency, int price);
    /// The buy button's action: pays from the wallet and completes, or opens the store.
    void BuyCurrentCar();

    void SetGarageCarPart(CarPart part, int index, bool animate);
    void SetEngineFlames(bool enabled);
    void SetExhaustFlames(bool enabled);
    void SetCurrentCarPartOwned(bool isOwned);
    void OnCarPartPurchaseConfirmed(CarPart part, const std::string& itemName);
    void SetCarPartsToLevel(int level, float delay);
    void SetCarPartsAccordingToList(std::vector<int> parts, bool defaultFirst);
    void SetCarToDefaultCarItems(bool onlyVisuals);
    void SetPreviouslyUsedCarPartsToCar();
    static int GetUpgradeOrderByCarPart(CarPart part);
    void UpdateCarStatUIs(bool upgradeInProgress);
    void SetGarageUiState(GarageUiState state);
    void OpenCarSelectionUI();
    void SetOnlyOneCarAllowedInLevel(bool onlyOneAllowed, Car chosenCar);
    void CheckForNewlyUnlockedCarsOrParts();
    void CloseGarage();
    void OnBackButton();

    /// The bonuses of the car's bought upgrade level; zeros without.
    CarUpgradeStorage::Bonuses GetUpgradeLevelBonuses(Car carType) const;
    bool DoesCarHaveUpgrades(Car carType) const;

    // Showing a car.
    void SetCar();
    void SetCurrentCarIndex(int index);
    void SetCurrentCarIndexByCarType(Car car);

    // Orbit camera placement.
    void InitSphericalCoordinates();
    void SetCameraPos();
    void ResetOverviewCamera();
    void SetCameraDimensions();
    void UpdateCameraDimensions(float dt);
    /// The per-car camera size: 1.3 and -1 for the Schoolbus, else 1 and 0.
    static float TargetLengthFactor(Car car);
    static float TargetOffsetY(Car car);

    /// The model on the spot now, or none.
    engine::GameObject* ShownModel() const;
    /// The header naming what Play starts.
    std::string ChosenLevelName() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Initialize();
    void BuildCarList();
    void CarChanged();
    void SaveCarIndex();
    void LoadCar(Car car);
    void OnCarPurchaseConfirmed();
    void UpdateKeyNoticeAndBuyButton(Car car, bool owned, bool hidden, bool keyCar);
    engine::Routine BeginLevelAtEndOfFrame();
    engine::Routine SetCarPartsAfter(int level, float delay);
    void FitNextUpgradePart();

    engine::Subscription back_;
    engine::Subscription newCarAgree_;
    int loadGeneration_ = 0;
};
