#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "garage/GarageUiState.h"
#include "services/UpgradeWay.h"
#include "ui/IUpgradeTutorial.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class RectTransform;
class Text;
class Transform;
class Collider;
}  // namespace engine

namespace Common {
class MyBuyButton;
}
class AnimatedMessage;
class TestDriveSpotLightUI;
class GarageUpgradeUI;
class PartialUpgradeButtonHandler;
struct PriceData;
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
class GarageUI : public engine::Behaviour, public IUpgradeTutorial {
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
    /// The upgrade-table preview tool's object, hidden when the garage first runs.
    engine::Ref<engine::GameObject> CarUpgradeCreator;
    /// The sparkle an upgrade throws round the car as it fits the paint job,
    /// and the last one made (one at a time).
    engine::AssetRef<engine::Template> CarUpgradeParticle;
    engine::Ref<engine::GameObject> latesUpgradeSystem;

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
    /// A car's template is being read (the buttons wait).
    bool IsLoadingCar = false;
    /// The shown car's model is not made yet: its template is being read or waits for its frame.
    bool IsMakingCar() const { return IsLoadingCar || pendingModel_.has_value(); }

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

    // Part shop.
    /// The car's bought upgrade level (0-based); -1 without one, and for a
    /// stored value below 0, which counts as none.
    static int StoredUpgradeLevel(Car car);
    /// The part purchase window: header the part's name, body the question.
    void SetConfirmCarPartPurchaseUiWindow(CarPart part, const std::string& partName, const std::string& carName,
                                           std::shared_ptr<engine::Sprite> icon);
    /// The power bar of the shown car as with that engine fitted.
    void UpdateHorsePowerCarStat(int engineLevel);

    // Orbit camera by touch, mouse and wheel.
    float RotatingSpeed = 50;
    float ZoomSpeed = 10;
    /// How much closer one wheel step up brings the camera.
    float WheelZoomStep = 0.5f;
    float MinDistance = 0.5f;
    float AutoRotatingSpeed = 22;
    bool UseAutoRotating = true;
    engine::Vector2 touchPrev;
    bool singleStarted = false;
    bool zoomStarted = false;
    bool touchStartedOutSideOfUI = false;
    /// The orbit camera's priority while no drag holds it (the scene's).
    int restingCameraPriority = 1;
    /// The sphere tests of the last zoom (one per back-off step).
    int lastZoomOverlapTests = 0;
    void UpdateTouch(float dt);
    void Zoom(float delta);
    void RotateCamera(float delta_x, float delta_y);
    void SetCameraPositionToVirtualCameraPosition(engine::Vector3 position, engine::Vector3 lookAtPosition);
    /// Orbit angles of a camera point in the spot's space: theta the azimuth
    /// from forward, fii the elevation, as SetCameraPos places them.
    static void OrbitAnglesOf(engine::Vector3 local, float& theta, float& fii);

    // Upgrade window and ceremony.
    engine::Ref<GarageUpgradeUI> garageUpgradeUI;
    engine::Ref<PartialUpgradeButtonHandler> partialUpgradeButtonHandler;
    engine::Ref<engine::GameObject> partialUpgradeInfoObject;
    engine::Ref<AnimatedMessage> animatedMessageScript_forCarUpgrade;
    engine::Ref<engine::RectTransform> m_rtUpgradeButton, m_rtUpgradeButton2;
    /// Seconds between the parts of the ceremony (the upgrade animations' events).
    float upgradePartStepTime = 0.35f;
    /// The last upgrade way granted, and how many grants this screen made.
    int upgradesGranted = 0;
    void CheckUpgradeButtonVisibility();
    void ShowCurrentUpgradeLevel();
    void OnUpgradeButtonPressed();
    void UpdateUpgradeView();
    void OnUpgradeWithRewardedAdButtonPressed();
    void OnPartialUpgradeWithRewardedAdButtonPressed();
    void UpgradeBought(PriceData priceData);
    void OnUpgradePurchasedSuccessfully(Common::UpgradeWay upgradeWay);
    void OnPartialUpgradePaidForSuccessfully();
    void OnUpgradePreviewEnabled(bool isEnabled);
    void OnUpgradePreviewCancelPressed();
    void SetNextCarUpgradeLevelPartsToCar();
    void StartNextCarUpgradeProcedure();
    void UpgradeCarPartOnLevel();
    void ShowCarUpgradeLevelAtForCar(Car car, int lvl);
    /// Whether the shown car has a level left to buy.
    bool HasNextUpgradeLevel() const;
    /// Whether the ceremony's part fitting is still running.
    bool UpgradeFittingInProgress() const { return fittingUpgrade_; }
    engine::RectTransform* UpgradeBtnRectTransform() const override;
    engine::RectTransform* UpgradeBtnRectTransform2() const override;
    void PressUpgradeButton() override { OnUpgradeButtonPressed(); }
    void GrantTutorialUpgrade() override { OnUpgradePurchasedSuccessfully(Common::UpgradeWay::Tutorial); }

    // Test drive from the garage.
    int numberOfRandomlySelectedTestDriveCars = 4;
    static constexpr std::array<Car, 10> CarsAvailableForTestDrive_Always = {
        Car::Camaro,     Car::Impala,   Car::Mustang,    Car::Pickup,   Car::Fastback, Car::Pickup_1954_monster,
        Car::Testarossa, Car::Delorean, Car::CorvetteC7, Car::Schoolbus};
    static constexpr std::array<Car, 14> CarsAvailableForTestDrive_RandomOptions = {
        Car::CoolRod, Car::Bugatti, Car::Countach,    Car::Ferrari330P4, Car::FerrariBerlinetta,
        Car::Pantera, Car::Viper,   Car::Demon,       Car::Vette,        Car::Mercury,
        Car::HotRod,  Car::Bandit,  Car::Bluesmobile, Car::Catalina};
    /// Drawn once for the run of the application.
    static inline std::vector<Car> CarsAvailableForTestDrive_SelectedRandomCars;
    static inline bool listOfRandomCarsForTestDrive_isInitialized = false;
    static inline Car spotLightedCar = Car::None;
    engine::Ref<engine::GameObject> TestDriveNotificationIfOffline, TestDriveNotificationIfAdCapped;
    engine::Ref<TestDriveSpotLightUI> testDriveSpotLightUIScript;
    bool testDriveNotificationShown = false;
    void OnTestDriveButtonPressed();
    void CheckIfWeShouldShowTestDriveButton();
    bool CarIsApprovedForTestDrive(Car c) const;
    static void CreateListOfRandomCarsForTestDrive();
    void OnSpotLightCarButtonClicked(Car c);
    static void ResetStatics();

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
    void MakeUpgradeParticle(CarVisualsController* visuals);

    engine::Subscription back_;
    engine::Subscription advertButton_;
    bool fittingUpgrade_ = false;
    bool paceFitting_ = false;
    engine::Routine UpgradeAnimationEvents(int generation);
    int fittingGeneration_ = 0;
    std::vector<engine::Collider*> overlaps_;
    void SetOrbitCameraPriority(int priority);
    bool PointerOverUi(engine::Vector2 position) const;
    void TakeOverPartView();
    engine::Subscription newCarAgree_;
    int loadGeneration_ = 0;
    /// A car's template that has come, waiting for its model to be made.
    struct PendingModel {
        engine::Template* carTemplate = nullptr;
        Car car = Car::None;
        int index = -1;
        int generation = 0;
    };
    std::optional<PendingModel> pendingModel_;
    void BuildPendingModel();
    /// List positions beside the shown car whose templates are read ahead.
    std::vector<int> preloadQueue_;
    bool preloadInFlight_ = false;
    void QueueNeighbourTemplates();
    void PreloadNextTemplate();
};
