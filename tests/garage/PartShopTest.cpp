// The part shop in the started game: stepping through a rig's views and a
// kind's parts, equipping, the upgrade lock, paying once and a short wallet.
#include <gtest/gtest.h>
#include <set>

#include "core/CarDataManager.h"
#include "core/CarUpgradeStorage.h"
#include "core/GameManager.h"
#include "core/ShopPos.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "garage/BuyButton.h"
#include "garage/CarCustomizationInfo.h"
#include "garage/CarPartSelectionMenu.h"
#include "garage/GarageTestSupport.h"
#include "garage/GarageViewController.h"
#include "garage/Shop.h"
#include "ui/UiWindow.h"
#include "vehicles/CarVisualsController.h"

namespace {

// Drives the started garage the way a player would, then compares three records of a part: the
// index the menu stands on, the index shown on the model and the index saved for the car. They
// part ways as soon as a part not owned is previewed, and most of the tests rest on that gap.
// Open() comes first in every test, because the rigs are switched on the view controller's first
// frame; OpenView() then brings up one kind's menu. Ownership, levels and balances are written
// straight into the player's data, so a menu already open is refreshed by hand after such a write.
class PartShopTest : public ::testing::Test, protected test_support::GarageGame {
protected:
    GarageViewController& Views() { return *Garage().garageViewController.Get(); }
    CarCustomizationInfo& Rig() { return *Views().Current(); }
    // Null when the current rig has no object for the view or that object holds no menu. The tests
    // dereference the result unchecked, so they ask for views of kinds the car has parts for.
    CarPartSelectionMenu* Menu(GarageViewState view) {
        engine::GameObject* o = Rig().ViewObject(view);
        return o ? o->GetComponentInChildren<CarPartSelectionMenu>(true) : nullptr;
    }
    CarVisualsController& Visuals() { return *Garage().visualControllers[Garage().currentCarIndex].Get(); }
    // Reads the saved part for the car type, not what the model shows; a previewed part changes
    // Visuals() but not this.
    int Fitted(CarPart kind) { return CarDataManager::GetCurrentCarPart(Garage().CarType(), kind); }
    // Adds ownership without payment and without fitting the part, so a test can tell owning from
    // equipping.
    void OwnPart(Car car, CarPart kind, int index) {
        Player().OwnedItems.push_back(CarDataManager::Instance->GetCarPartID(car, kind, index));
    }
    // Asks for visibility through the parents too, so an active label under a hidden panel is not
    // shown. Null counts as not shown.
    bool Shown(const engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    // Empty if the store object has no Shop; an empty optional equals no section, so a comparison
    // then fails instead of crashing.
    std::optional<Common::ShopPos> StoreSection() {
        const auto* shop = GameManager::Instance->Store->GetComponent<Common::Shop>();
        return shop ? shop->CurrentSection() : std::nullopt;
    }
    /// The garage opened, and its view controller started (it switches the rigs on its first frame).
    void Open() {
        OpenGarage();
        Frames(2);
    }
    /// Opens the part shop at a view, as its tab does.
    void OpenView(GarageViewState view) {
        Garage().OpenCustomizationUI();
        // Rig() is looked up after the shop has opened, so the view is set on the rig that is
        // current by then.
        Rig().SetView(view);
        Frames(1);
    }
};

// Walks every rig from the overview, forwards and then backwards, and collects the views it lands
// on.
TEST_F(PartShopTest, EveryRigStepsThroughItsPartViewsOnlyAndSkipsMissingOnes) {
    Open();
    const CarDataManager& data = *CarDataManager::Instance;
    // One rig stands in for a car of one paint job (a car outside the garage's list).
    std::optional<Car> single;
    // Tries the numbers 0 to 63 as cars and stops at the first match. The engine condition is
    // needed because the loop below expects an ENGINE view on every rig.
    for (int c = 0; c < 64 && !single; ++c)
        if (data.GetNumberOfCarParts(static_cast<Car>(c), CarPart::Paintjob) == 1 &&
            data.GetNumberOfCarParts(static_cast<Car>(c), CarPart::Engine) > 0)
            single = static_cast<Car>(c);
    ASSERT_TRUE(single) << "the catalogue has a car with one paint job";
    // Puts that car on the last rig, so the walk meets both a rig with a paint view and one
    // without.
    Views().carCustomizationInfos.back()->car = *single;
    int onePaintJob = 0;
    for (auto& ref : Views().carCustomizationInfos) {
        CarCustomizationInfo& rig = *ref.Get();
        SCOPED_TRACE(static_cast<int>(rig.car));
        // One paint job leaves nothing to choose, so the view is expected only from two upwards.
        const bool paint = data.GetNumberOfCarParts(rig.car, CarPart::Paintjob) > 1;
        if (!paint) ++onePaintJob;
        for (int direction : {+1, -1}) {
            rig.SwitchToOverViewCam();
            std::set<GarageViewState> seen;
            // Nine steps go past the end of the cycle: with the six part views the other tests
            // list, step seven is back at the first. A wrap through the overview would fail below.
            for (int step = 0; step < 9; ++step) {
                if (direction > 0)
                    rig.SwitchToNextView();
                else
                    rig.SwitchToPreviousView();
                const GarageViewState v = rig.currentGarageViewState();
                ASSERT_NE(v, GarageViewState::OVERVIEW);
                ASSERT_NE(v, GarageViewState::UPGRADE_GAINED) << "the ceremony view comes only with an upgrade";
                // ActiveSelf asks about the view object alone, so the result does not depend on
                // whether the rig above it is switched on.
                ASSERT_TRUE(rig.ViewObject(v) && rig.ViewObject(v)->ActiveSelf());
                seen.insert(v);
            }
            // A set counts a view once however often it was visited, so 1 means reached and 0
            // means skipped in this direction.
            EXPECT_EQ(seen.count(GarageViewState::PAINTJOB), paint ? 1u : 0u);
            EXPECT_EQ(seen.count(GarageViewState::ENGINE), 1u);
        }
        rig.SwitchToOverViewCam();
    }
    // Exactly the replaced rig must have taken the skipping branch; with 0 the test would have
    // proved nothing about it.
    EXPECT_EQ(onePaintJob, 1);
}

TEST_F(PartShopTest, StepsWrapAroundTheKindsParts) {
    Open();
    // The first kind of the shown car with four parts.
    const Car car = Garage().CarType();
    std::optional<GarageViewState> four;
    for (auto v : {GarageViewState::TIRE, GarageViewState::ENGINE, GarageViewState::SPOILER, GarageViewState::EXHAUST,
                   GarageViewState::PAINTJOB, GarageViewState::ACCESSORIES})
        if (!four && CarDataManager::Instance->GetNumberOfCarParts(
                         car, CarCustomizationInfo::GetCarPartByGarageViewState(v)) == 4)
            four = v;
    ASSERT_TRUE(four) << "a kind with four parts";
    OpenView(*four);
    CarPartSelectionMenu& menu = *Menu(*four);
    // Starting at 0 makes the first press backwards cross the lower end: 0 goes to 3 with four
    // parts, and the next press forwards crosses the upper end back to 0.
    ASSERT_EQ(menu.currentPartIndex, 0);
    menu.OnPreviousPartButtonPressed();
    EXPECT_EQ(menu.currentPartIndex, 3);
    EXPECT_EQ(Visuals().CurrentIndex(menu.carPartCategory), 3) << "shown on the car at once";
    menu.OnNextPartButtonPressed();
    EXPECT_EQ(menu.currentPartIndex, 0);
}

TEST_F(PartShopTest, AnOwnedSpoilerIsEquippedAtOnceAndAnUnownedOneIsPutBackOnClosing) {
    Open();
    const Car car = Garage().CarType();
    // Three parts give each index a role: 0 is where the menu starts, 1 is made owned, 2 stays
    // unowned.
    ASSERT_GE(CarDataManager::Instance->GetNumberOfCarParts(car, CarPart::Spoiler), 3);
    OwnPart(car, CarPart::Spoiler, 1);
    OpenView(GarageViewState::SPOILER);
    CarPartSelectionMenu& menu = *Menu(GarageViewState::SPOILER);
    menu.OnNextPartButtonPressed();
    EXPECT_EQ(Fitted(CarPart::Spoiler), 1) << "owned: equipped and saved at once";
    EXPECT_TRUE(Shown(menu.OwnedGO.Get()));
    menu.OnNextPartButtonPressed();
    EXPECT_EQ(Visuals().CurrentIndex(CarPart::Spoiler), 2) << "the part not owned is shown";
    EXPECT_EQ(Fitted(CarPart::Spoiler), 1) << "but not equipped";
    EXPECT_FALSE(Shown(menu.OwnedGO.Get()));
    // At this point the model shows 2 while 1 is saved; closing has to bring the model back to the
    // saved index.
    Views().OnCustomizeExit();
    Frames(1);
    EXPECT_EQ(Visuals().CurrentIndex(CarPart::Spoiler), 1) << "closing puts the equipped spoiler back";
    EXPECT_EQ(Fitted(CarPart::Spoiler), 1);
}

// Levels are stored from 0 but shown two higher, so level index 3 reads as level 5 on the label.
// The test moves the stored level around that threshold.
TEST_F(PartShopTest, APartAnUpgradeUnlocksNamesItsLevelUntilTheCarReachesIt) {
    Open();
    const Car car = Garage().CarType();
    const CarUpgradeStorage& storage = *Garage().carUpgradeStorage.Get();
    const CarDataManager& data = *CarDataManager::Instance;
    // A part of the shown car that the table first fits at level index 3.
    std::optional<std::pair<GarageViewState, int>> found;
    for (auto v : {GarageViewState::TIRE, GarageViewState::ENGINE, GarageViewState::SPOILER, GarageViewState::EXHAUST,
                   GarageViewState::PAINTJOB, GarageViewState::ACCESSORIES}) {
        const CarPart kind = CarCustomizationInfo::GetCarPartByGarageViewState(v);
        // Index 0 is passed over, and the search ends at the first part whose unlocking level is
        // 3.
        for (int i = 1; i < data.GetNumberOfCarParts(car, kind) && !found; ++i)
            if (storage.GetLevelWhenCarPartIsUnlocked(car, data.GetCarPartID(car, kind, i)) == 3) found = {{v, i}};
    }
    ASSERT_TRUE(found) << "the upgrade table fits a part at level index 3";
    const auto [view, index] = *found;
    OpenView(view);
    // Stepping forwards until the index matches ends because the menu wraps around the kind's
    // parts.
    CarPartSelectionMenu& menu = *Menu(view);
    while (menu.currentPartIndex != index) menu.OnNextPartButtonPressed();
    EXPECT_EQ(menu.unlocksWithUpgradeText->text, "等级5解锁.");
    EXPECT_TRUE(Shown(menu.UnlocksWithUpgradeGO.Get()));
    EXPECT_FALSE(Shown(menu.buyButtonGO.Get())) << "no price while locked";

    // Stored 2 is shown as 4, one short of 5. The level is written behind the menu's back, so
    // UpdateCarPartUi has to run before the labels are read.
    Player().CarLevelData[car] = 2;
    menu.UpdateCarPartUi(false);
    EXPECT_TRUE(Shown(menu.UnlocksWithUpgradeGO.Get())) << "shown level 4 is still below 5";
    // The threshold is inclusive: stored 3 meets index 3 and the lock goes. The part is still not
    // owned, so the price takes its place.
    Player().CarLevelData[car] = 3;
    menu.UpdateCarPartUi(false);
    EXPECT_FALSE(Shown(menu.UnlocksWithUpgradeGO.Get()));
    EXPECT_TRUE(Shown(menu.buyButtonGO.Get())) << "reached but not granted: it has its price";
    Player().CarLevelData[car] = -4;
    menu.UpdateCarPartUi(false);
    EXPECT_TRUE(Shown(menu.UnlocksWithUpgradeGO.Get())) << "a negative stored level counts as none";
}

// A part on sale that no upgrade level unlocks, on the shown car.
struct SalePart {
    GarageViewState view;
    int index;
    Currency currency;
};
// Returns the first part, in the order of kinds below, that no level upgrade contains. Index 0 is
// skipped, and the result is empty if every other part comes with some level, so callers assert it
// before use.
std::optional<SalePart> PartOnSale(Car car, const CarUpgradeStorage& storage) {
    const CarDataManager& data = *CarDataManager::Instance;
    for (auto v : {GarageViewState::SPOILER, GarageViewState::TIRE, GarageViewState::EXHAUST,
                   GarageViewState::ACCESSORIES, GarageViewState::ENGINE, GarageViewState::PAINTJOB}) {
        const CarPart kind = CarCustomizationInfo::GetCarPartByGarageViewState(v);
        for (int i = 1; i < data.GetNumberOfCarParts(car, kind); ++i)
            if (!storage.IsCarPartInAnyLevelUpgrade(car, data.GetCarPartID(car, kind, i)))
                return SalePart{v, i, CarDataManager::GetCurrencyForCarPart(car, kind, i)};
    }
    return std::nullopt;
}

TEST_F(PartShopTest, ADoubleClickOnTheConfirmedPricePaysOnce) {
    Open();
    const Car car = Garage().CarType();
    const auto part = PartOnSale(car, *Garage().carUpgradeStorage.Get());
    ASSERT_TRUE(part);
    const auto [view, index, currency] = *part;
    const CarPart kind = CarCustomizationInfo::GetCarPartByGarageViewState(view);
    const int price = CarDataManager::GetPriceForCarPart(car, kind, index);
    // Reads the balance the part is paid from, so the same checks serve a coin part and a gem
    // part.
    const auto held = [currency] {
        return currency == Currency::Coin ? PlayfabDataManager::Instance->Coins()
                                          : PlayfabDataManager::Instance->Gems();
    };
    // Three times the price leaves enough for a second payment. Were both presses charged, the
    // balance would end at one price instead of two, so an empty wallet cannot hide a double
    // charge.
    SetWallet(price * 3, price * 3);
    OpenView(view);
    CarPartSelectionMenu& menu = *Menu(view);
    while (menu.currentPartIndex != index) menu.OnNextPartButtonPressed();
    ASSERT_TRUE(Shown(menu.buyButtonGO.Get()));
    menu.buyButton->Button->Press();
    ASSERT_TRUE(Shown(Garage().ConfirmPurchasePartDialog.Get())) << "the price opens the confirmation window";
    EXPECT_EQ(held(), price * 3) << "the menu's price button takes nothing";
    auto* confirm = Garage().confirmCarPartPurchaseUiWindow->buyButton->GetComponent<BuyButton>();
    // Both presses fall in the same frame, before the garage has had a step in which to react to
    // the purchase.
    confirm->Button->Press();
    confirm->Button->Press();
    Frames(1);
    EXPECT_EQ(held(), price * 2);
    EXPECT_TRUE(CarDataManager::Instance->GetPartOpen(car, kind, index));
    EXPECT_EQ(Fitted(kind), index) << "bought parts are equipped";
    EXPECT_FALSE(Shown(Garage().ConfirmPurchasePartDialog.Get()));
    EXPECT_TRUE(Shown(menu.OwnedGO.Get()));
}

TEST_F(PartShopTest, AShortWalletOpensNoWindowAndTakesTheStoreToTheCurrencysSection) {
    Open();
    const Car car = Garage().CarType();
    const auto part = PartOnSale(car, *Garage().carUpgradeStorage.Get());
    ASSERT_TRUE(part);
    // Emptied before the menu opens, in both currencies, so any price above zero is too high.
    SetWallet(0, 0);
    OpenView(part->view);
    CarPartSelectionMenu& menu = *Menu(part->view);
    while (menu.currentPartIndex != part->index) menu.OnNextPartButtonPressed();
    menu.buyButton->Button->Press();
    Frames(1);
    EXPECT_FALSE(Shown(Garage().ConfirmPurchasePartDialog.Get()));
    EXPECT_TRUE(GameManager::Instance->Store->ActiveSelf());
    // A gem shortage leads to the gem section; any other currency leads to the exchange, where
    // gems buy coins.
    EXPECT_EQ(StoreSection(), part->currency == Currency::Gem ? Common::ShopPos::Gem : Common::ShopPos::Exchange);
    // The part found above has one currency, so the three messages are checked directly.
    EXPECT_EQ(BuyButton::ShortageText(Currency::Coin), "金币不足!");
    EXPECT_EQ(BuyButton::ShortageText(Currency::Gem), "钻石不足!");
    EXPECT_EQ(BuyButton::ShortageText(Currency::Key), "钥匙不足!");
}

}  // namespace
