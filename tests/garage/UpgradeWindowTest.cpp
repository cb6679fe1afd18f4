// The garage's upgrade window and ceremony in the started game: what the
// window offers by level, the advert series, the grant and its ceremony, and
// the first-upgrade tutorial.
#include <gtest/gtest.h>

#include "core/CarDataManager.h"
#include "core/CarUpgradeSettingsSO.h"
#include "core/CarUpgradeStorage.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "garage/BuyButton.h"
#include "garage/CarCustomizationInfo.h"
#include "garage/GarageTestSupport.h"
#include "garage/GarageUpgradeUI.h"
#include "garage/GarageViewController.h"
#include "garage/PartialUpgradeButtonHandler.h"
#include "ui/AnimatedMessage.h"
#include "ui/TutorialDialog.h"
#include "ui/UiWindow.h"

namespace {

// Tests move the Charger to a stored level, act through the window and then read the stored level,
// the wallet, the banner and the camera view. A stored level is an index from zero, and the player
// sees that index plus 2: stored 0 reads as level 2, and stored 11 as level 13.
class UpgradeWindowTest : public ::testing::Test, protected test_support::GarageGame {
protected:
    UiWindow& Window() { return *Garage().buyUpgradeUiWindow.Get(); }
    // A null object counts as not shown. The check looks at the whole hierarchy, so an object that
    // is switched on under a hidden parent is not shown either.
    bool Shown(const engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    bool ButtonShown() { return Shown(Garage().garageUpgradeUI->upgradeButton.Get()); }
    int Stored() { return GarageUI::StoredUpgradeLevel(Car::Charger); }
    void SetStored(int level) {
        if (level < 0)
            Player().CarLevelData.erase(Car::Charger);
        else
            Player().CarLevelData[Car::Charger] = level;
        Garage().SetCar();
    }
    int Progress() { return LocalDataManager::Instance->GetPartialUpgradeProgressPerCar(Car::Charger); }
    // Gives an empty string when the message or its text is missing, so a comparison fails with a
    // readable difference instead of a crash.
    std::string Banner() {
        const AnimatedMessage* m = Garage().animatedMessageScript_forCarUpgrade.Get();
        return m && m->messageText ? m->messageText->text : "";
    }
    // The first button carries the gem price and the second the coin price. Any currency other
    // than Gem gets the second.
    BuyButton& Price(Currency c) {
        engine::GameObject* o = c == Currency::Gem ? Window().buyButton.Get() : Window().buyButton_2.Get();
        return *o->GetComponent<BuyButton>();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }
    // Replaces the level data, so calls do not add up. CompleteLevels(2) leaves the keys "0" and
    // "1", with one star each.
    void CompleteLevels(int n) {
        Player().LevelData.clear();
        for (int i = 0; i < n; ++i) Player().LevelData[std::to_string(i)].stars = 1;
    }
};

// With 12 levels the stored index runs from 0 to 11. The subtitle names the level on offer, so
// stored 4 offers index 5 and reads "lvl 7". The coin and gem prices are offered in every case,
// while the advert and the series depend on the level.
TEST_F(UpgradeWindowTest, TheWindowOffersByTheStoredLevel) {
    OpenGarage();
    Frames(2);
    ASSERT_EQ(Garage().carUpgradeStorage->GetAmountOfUpgradeLevelsForCar(Car::Charger), 12);
    struct Case {
        int stored;
        const char* subtitle;
        bool advert, series;
    };
    for (const Case c : {Case{-1, "lvl 2", true, false}, Case{4, "lvl 7", false, true}, Case{9, "lvl 12", false, false},
                         Case{10, "lvl 13", false, false}}) {
        SCOPED_TRACE(c.stored);
        SetStored(c.stored);
        EXPECT_TRUE(ButtonShown());
        Garage().OnUpgradeButtonPressed();
        EXPECT_EQ(Garage().garageUiState, GarageUiState::UPGRADE_PREVIEW);
        EXPECT_EQ(Window().headerText->text, "升级");
        EXPECT_EQ(Window().subTitleText->text, c.subtitle);
        EXPECT_EQ(Shown(&Window().buttonAgree->gameObject()), c.advert);
        EXPECT_EQ(Shown(&Garage().partialUpgradeButtonHandler->gameObject()), c.series);
        EXPECT_TRUE(Shown(&Price(Currency::Coin).gameObject()));
        EXPECT_TRUE(Shown(&Price(Currency::Gem).gameObject()));
        EXPECT_EQ(Price(Currency::Coin).PurchaseText->text, "升级");
        // Cancelling brings the garage back to car selection, so the next case opens the window
        // afresh.
        Garage().OnUpgradePreviewCancelPressed();
        EXPECT_EQ(Garage().garageUiState, GarageUiState::SELECT_CAR);
    }
    // Stored 10 of 12: the last grant hides the button.
    SetWallet(100000, 0);
    Garage().OnUpgradeButtonPressed();
    Price(Currency::Coin).Button->Press();
    EXPECT_EQ(Stored(), 11);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Banner(), "LVL 13");
}

// A car without an entry gets index 0 from a single advert. The stored level and the banner change
// within a frame, while the level label is checked only after the ceremony has had 1.2 s.
TEST_F(UpgradeWindowTest, AFirstGrantByAdvertShowsLevelTwo) {
    OpenGarage();
    Frames(2);
    SetStored(-1);
    Garage().OnUpgradeButtonPressed();
    Window().buttonAgree->Press();
    Frames(1);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Banner(), "LVL 2");
    Seconds(1.2f);
    EXPECT_EQ(Garage().CarUpgradeLevelText->text, "2");
}

TEST_F(UpgradeWindowTest, AnAdvertSeriesKeepsItsProgressAndGrantsOnItsLastAdvert) {
    OpenGarage();
    Frames(2);
    auto& amounts = const_cast<CarUpgradeSettingsSO*>(Garage().carUpgradeSettingsSO.Get())
                        ->amountsOfPartialUpgradePartsPerUpgradeLevel;
    // The settings object is shared with the garage, so the edit below takes effect there, and the
    // copy puts it back at the end. Keep to EXPECT in this test: a failed ASSERT would return
    // early and skip the restoring line.
    const std::vector<int> kept = amounts;
    // Stored 4 means index 5 is granted next, so this entry sets the length of the series to three
    // adverts.
    amounts[5] = 3;
    SetStored(4);
    Garage().OnUpgradeButtonPressed();
    PartialUpgradeButtonHandler& series = *Garage().partialUpgradeButtonHandler.Get();
    EXPECT_EQ(series.titleText->text, "X3 升级:");
    EXPECT_EQ(series.buttonTexts[0]->text, "0/3");
    Garage().OnPartialUpgradePaidForSuccessfully();
    Garage().OnPartialUpgradePaidForSuccessfully();
    EXPECT_EQ(series.buttonTexts[0]->text, "2/3");
    EXPECT_EQ(Progress(), 2) << "saved per car";
    EXPECT_EQ(Stored(), 4);
    // The third of three adverts completes the series: the level rises from 4 to 5 and the
    // progress starts again at 0. The first two only raised the progress.
    Garage().OnPartialUpgradePaidForSuccessfully();
    EXPECT_EQ(Stored(), 5);
    EXPECT_EQ(Banner(), "LVL 7");
    EXPECT_EQ(Progress(), 0);

    // A level the settings have no count for needs no more than the one advert.
    amounts.resize(6);
    // Lets the ceremony of the last grant run before the car is set to another level.
    Seconds(1.5f);
    SetStored(6);
    Garage().OnUpgradeButtonPressed();
    Garage().OnPartialUpgradePaidForSuccessfully();
    EXPECT_EQ(Stored(), 7);
    amounts = kept;
}

TEST_F(UpgradeWindowTest, TheCeremonyFitsTheLevelsPartsInOrderAndPaysItsExperienceOnce) {
    OpenGarage();
    Frames(2);
    SetStored(4);
    SetWallet(100000, 0);
    const int xp = PlayfabDataManager::Instance->XP();
    Garage().OnUpgradeButtonPressed();
    Price(Currency::Coin).Button->Press();
    // The second press comes while the first upgrade is already under way and must not charge
    // again: 100000 - 1490 leaves 98510.
    Price(Currency::Coin).Button->Press();
    EXPECT_EQ(PlayfabDataManager::Instance->Coins(), 100000 - 1490) << "paid once";
    EXPECT_EQ(Garage().garageUiState, GarageUiState::UPGRADE_IN_PROGRESS);
    EXPECT_EQ(Garage().garageViewController->Current()->currentGarageViewState(), GarageViewState::UPGRADE_GAINED);
    // Half a second in, the parts to fit are known but the experience is still unpaid. The next
    // wait passes the one-second mark, where the 200 points arrive and the camera returns to the
    // overview.
    Seconds(0.5f);
    std::vector<CarPart> order;
    for (const CarPartData& p : Garage().carPartDataToUpgrade) order.push_back(p.CarPart);
    EXPECT_EQ(order, (std::vector<CarPart>{CarPart::Engine, CarPart::Accessories, CarPart::Paintjob, CarPart::Tire,
                                           CarPart::Spoiler, CarPart::Exhaust}));
    EXPECT_EQ(PlayfabDataManager::Instance->XP(), xp) << "not before the camera's second";
    Seconds(0.6f);
    EXPECT_EQ(PlayfabDataManager::Instance->XP(), xp + 200);
    EXPECT_EQ(Garage().garageUiState, GarageUiState::SELECT_CAR);
    EXPECT_EQ(Garage().garageViewController->Current()->currentGarageViewState(), GarageViewState::OVERVIEW);
    Seconds(2.5f);
    EXPECT_FALSE(Garage().UpgradeFittingInProgress());
    // Checked only after the fitting has ended, since the parts go on one after another. Each must
    // then be the car's current part of its kind.
    for (const CarPartData& p : Garage().carPartDataToUpgrade)
        EXPECT_EQ(CarDataManager::GetCurrentCarPart(Car::Charger, p.CarPart), p.Index);
    EXPECT_EQ(PlayfabDataManager::Instance->XP(), xp + 200) << "once per grant";
    EXPECT_EQ(Garage().CarUpgradeLevelText->text, "7");
}

TEST_F(UpgradeWindowTest, APaidUpgradeAtTheLastLevelIsRefusedBeforeAnyCharge) {
    OpenGarage();
    Frames(2);
    SetStored(11);
    SetWallet(100000, 100);
    const int xp = PlayfabDataManager::Instance->XP();
    EXPECT_FALSE(ButtonShown());
    // Called directly because the button is hidden at the last level, so the test still reaches
    // both price buttons. The wallet is filled so that a charge in either currency would show.
    Garage().OnUpgradeButtonPressed();
    Price(Currency::Coin).Button->Press();
    Price(Currency::Gem).Button->Press();
    // Longer than the second after which a ceremony pays its experience, so a late payment would
    // be caught as well.
    Seconds(1.5f);
    EXPECT_EQ(PlayfabDataManager::Instance->Coins(), 100000);
    EXPECT_EQ(PlayfabDataManager::Instance->Gems(), 100);
    EXPECT_EQ(Stored(), 11);
    EXPECT_EQ(PlayfabDataManager::Instance->XP(), xp);
    EXPECT_NE(Garage().garageViewController->Current()->currentGarageViewState(), GarageViewState::UPGRADE_GAINED);
}

TEST_F(UpgradeWindowTest, TheTutorialsConditions) {
    OpenGarage();
    Frames(2);
    GarageUpgradeUI& ui = *Garage().garageUpgradeUI.Get();
    struct Case {
        bool shown;
        bool upgraded;
        int completed;
        bool expected;
    };
    // The first case meets all the conditions, and each of the others breaks one: already shown, a
    // car already upgraded, or one completed level instead of two. The upgraded car is the Impala,
    // so an upgrade on a car other than the Charger counts too.
    for (const Case c : {Case{false, false, 2, true}, Case{true, false, 2, false}, Case{false, true, 2, false},
                         Case{false, false, 1, false}}) {
        SCOPED_TRACE(c.completed);
        OptionsHelper::SetHasUpgradeTutorialShowed(c.shown);
        if (c.upgraded)
            Player().CarLevelData[Car::Impala] = 0;
        else
            Player().CarLevelData.clear();
        CompleteLevels(c.completed);
        EXPECT_EQ(ui.WillShowUpgradeTutorial(), c.expected);
    }
}

TEST_F(UpgradeWindowTest, TheTutorialGrantsTheFirstUpgradeForFree) {
    // All three conditions are set before the garage opens, because the tutorial starts by itself
    // in the frames after that. The empty wallet shows that the grant costs nothing.
    OptionsHelper::SetHasUpgradeTutorialShowed(false);
    CompleteLevels(2);
    SetWallet(0, 0);
    OpenGarage();
    Frames(2);
    Frames(2);
    auto* tutorial = engine::World::Current().FindObjectOfType<Common::TutorialDialog>();
    ASSERT_NE(tutorial, nullptr) << "the spotlight opens on the upgrade button";
    // The flag is already set when the spotlight opens, not when the upgrade is granted.
    EXPECT_TRUE(OptionsHelper::HasUpgradeTutorialShowed());
    tutorial->Btn_Unmask();
    EXPECT_EQ(Garage().garageUiState, GarageUiState::UPGRADE_PREVIEW) << "the window opened";
    // Within these frames the same dialog moves on to its closing step. The second Btn_Unmask then
    // grants the upgrade, where the first one opened the window.
    Frames(4);
    EXPECT_EQ(tutorial->m_TutorialType, Common::TutorialType::Upgrade_End);
    tutorial->Btn_Unmask();
    Frames(1);
    EXPECT_EQ(Stored(), 0) << "granted";
    EXPECT_EQ(PlayfabDataManager::Instance->Coins(), 0);
    EXPECT_EQ(PlayfabDataManager::Instance->Gems(), 0);
}

}  // namespace
