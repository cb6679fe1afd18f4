/*
 * Ties class names to C++ types in the engine's ClassRegistry, covering the main menu, the store,
 * the garage screens, car upgrades and test drives. Register is the one entry point and makes one
 * Register<T>(name) call per class; the calls pass nothing to one another and keep no result here.
 * Each type is a template argument, which is why its header is included above. A new class in this
 * group needs both its include and its line.
 */
#include "garage/GarageClasses.h"

#include "core/ColorSO.h"
#include "engine/scene/ClassRegistry.h"
#include "garage/BannedNamesSO.h"
#include "garage/BuyButton.h"
#include "garage/CarBoughtEffect.h"
#include "garage/CarCustomizationInfo.h"
#include "garage/CarCustomizationTab.h"
#include "garage/CarCustomizationTabHandler.h"
#include "garage/CarPartSelectionMenu.h"
#include "garage/CarSelectionButtonUI.h"
#include "garage/CarStatSettingsSO.h"
#include "garage/CarStatUI.h"
#include "garage/CarUpgradeCreator.h"
#include "garage/CarUpgradePreviewUI.h"
#include "garage/CarUpgradeSkinSelectionButton.h"
#include "garage/CoinInfo.h"
#include "garage/DebugCanvas.h"
#include "garage/EnableBasedOnMainMenuState.h"
#include "garage/GarageCarAnimations.h"
#include "garage/GarageUpgradeCamera.h"
#include "garage/GarageUpgradeTutorial.h"
#include "garage/GarageUpgradeUI.h"
#include "garage/GarageViewController.h"
#include "garage/IAPExchangeItem.h"
#include "garage/IAPTabExchange.h"
#include "garage/LockedButton.h"
#include "garage/MainMenuSideButton.h"
#include "garage/MainMenuSidebar.h"
#include "garage/MainMenuStateHandler.h"
#include "garage/MenuTopUI.h"
#include "garage/MyBuyButton.h"
#include "garage/MyMainMenuHandle.h"
#include "garage/MyTopMenu.h"
#include "garage/NotEnoughFundsDialog.h"
#include "garage/NotLoggedInReminderUI.h"
#include "garage/OpenStore.h"
#include "garage/PartialUpgradeButton.h"
#include "garage/PartialUpgradeButtonHandler.h"
#include "garage/PartialUpgradeSection.h"
#include "garage/RateMeDialog.h"
#include "garage/StoreButton.h"
#include "garage/StoreItem.h"
#include "garage/StorePanelLoader.h"
#include "garage/StoreUI.h"
#include "garage/SwipeHandler.h"
#include "garage/TestDrive.h"
#include "garage/TestDriveSpotLightHandler.h"
#include "garage/TestDriveSpotLightUI.h"
#include "garage/UiTemplateLoader.h"
#include "garage/UpgradeAdAvailabilityChangeListener.h"
#include "garage/WatchMultipleAdsToGetPrize.h"

void GarageClasses::Register() {
    using engine::ClassRegistry;
    // The string leaves out the Common namespace, here and for the other Common types in the list,
    // so two classes with the same short name in different namespaces would ask for the same key.
    ClassRegistry::Register<Common::MyMainMenuHandle>("MyMainMenuHandle");
    ClassRegistry::Register<MainMenuSidebar>("MainMenuSidebar");
    ClassRegistry::Register<MainMenuSideButton>("MainMenuSideButton");
    ClassRegistry::Register<EnableBasedOnMainMenuState>("EnableBasedOnMainMenuState");
    ClassRegistry::Register<MainMenuStateHandler>("MainMenuStateHandler");
    ClassRegistry::Register<NotLoggedInReminderUI>("NotLoggedInReminderUI");
    ClassRegistry::Register<RateMeDialog>("RateMeDialog");
    ClassRegistry::Register<Common::DebugCanvas>("DebugCanvas");
    ClassRegistry::Register<MenuTopUI>("MenuTopUI");
    ClassRegistry::Register<BannedNamesSO>("BannedNamesSO");
    ClassRegistry::Register<Common::MyTopMenu>("MyTopMenu");
    ClassRegistry::Register<CoinInfo>("CoinInfo");
    ClassRegistry::Register<Common::IAPTabExchange>("IAPTabExchange");
    ClassRegistry::Register<Common::IAPExchangeItem>("IAPExchangeItem");
    ClassRegistry::Register<StoreUI>("StoreUI");
    ClassRegistry::Register<StoreItem>("StoreItem");
    // MyBuyButton and BuyButton further down are two separate classes. GarageUI uses the first to
    // buy a car and the second to buy an upgrade, so the two names must not be swapped.
    ClassRegistry::Register<Common::MyBuyButton>("MyBuyButton");
    // ColorSO is the one type here whose header comes from core rather than garage.
    ClassRegistry::Register<ColorSO>("ColorSO");
    ClassRegistry::Register<OpenStore>("OpenStore");
    ClassRegistry::Register<StoreButton>("StoreButton");
    ClassRegistry::Register<UiTemplateLoader>("UiTemplateLoader");
    ClassRegistry::Register<StorePanelLoader>("StorePanelLoader");
    ClassRegistry::Register<CarStatUI>("CarStatUI");
    ClassRegistry::Register<CarStatSettingsSO>("CarStatSettingsSO");
    ClassRegistry::Register<GarageViewController>("GarageViewController");
    ClassRegistry::Register<CarCustomizationInfo>("CarCustomizationInfo");
    // GarageUI looks this component up on its own object with GetComponent when its reference is
    // not set.
    ClassRegistry::Register<GarageCarAnimations>("GarageCarAnimations");
    // GarageUI::BuildCarList looks for this component on each copy of its car button template; a
    // copy without it leaves that slot null.
    ClassRegistry::Register<CarSelectionButtonUI>("CarSelectionButtonUI");
    ClassRegistry::Register<Common::CarBoughtEffect>("CarBoughtEffect");
    // GarageUI::PointerOverUi tests a hit object for this component, so that a drag over the car's
    // swipe area still turns the camera.
    ClassRegistry::Register<SwipeHandler>("SwipeHandler");
    ClassRegistry::Register<BuyButton>("BuyButton");
    ClassRegistry::Register<CarPartSelectionMenu>("CarPartSelectionMenu");
    ClassRegistry::Register<CarCustomizationTab>("CarCustomizationTab");
    ClassRegistry::Register<CarCustomizationTabHandler>("CarCustomizationTabHandler");
    ClassRegistry::Register<NotEnoughFundsDialog>("NotEnoughFundsDialog");
    ClassRegistry::Register<LockedButton>("LockedButton");
    ClassRegistry::Register<GarageUpgradeCamera>("GarageUpgradeCamera");
    // GarageUI writes static fields of TestDrive before it loads the level, so the chosen car does
    // not travel through an instance of this component.
    ClassRegistry::Register<TestDrive>("TestDrive");
    ClassRegistry::Register<TestDriveSpotLightHandler>("TestDriveSpotLightHandler");
    ClassRegistry::Register<TestDriveSpotLightUI>("TestDriveSpotLightUI");
    ClassRegistry::Register<PartialUpgradeSection>("PartialUpgradeSection");
    // GarageUI shows this component's object for the upgrade levels paid by a series of adverts
    // and passes it the needed and reached section counts.
    ClassRegistry::Register<PartialUpgradeButtonHandler>("PartialUpgradeButtonHandler");
    ClassRegistry::Register<GarageUpgradeUI>("GarageUpgradeUI");
    ClassRegistry::Register<PartialUpgradeButton>("PartialUpgradeButton");
    ClassRegistry::Register<UpgradeAdAvailabilityChangeListener>("UpgradeAdAvailabilityChangeListener");
    ClassRegistry::Register<GarageUpgradeTutorial>("GarageUpgradeTutorial");
    ClassRegistry::Register<CarUpgradeSkinSelectionButton>("CarUpgradeSkinSelectionButton");
    ClassRegistry::Register<CarUpgradeCreator>("CarUpgradeCreator");
    ClassRegistry::Register<CarUpgradePreviewUI>("CarUpgradePreviewUI");
    ClassRegistry::Register<WatchMultipleAdsToGetPrize>("WatchMultipleAdsToGetPrize");
}
