// The upgrade's smaller pieces in the started game: the sparkle of the
// ceremony, the one-button-per-advert series, the window's advert listener,
// the older spotlight, and the unfinished tools the garage carries.
#include <gtest/gtest.h>

#include "core/LocalDataManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garage/BuyButton.h"
#include "garage/CarUpgradeCreator.h"
#include "garage/CarUpgradeSkinSelectionButton.h"
#include "garage/GarageTestSupport.h"
#include "garage/GarageUpgradeTutorial.h"
#include "garage/PartialUpgradeButton.h"
#include "garage/PartialUpgradeButtonHandler.h"
#include "garage/UpgradeAdAvailabilityChangeListener.h"
#include "garage/WatchMultipleAdsToGetPrize.h"
#include "ui/UiWindow.h"
#include "vehicles/CarVisualsController.h"

namespace {

// Works on the Charger through the garage's own window and buttons. Levels are stored from zero
// and no entry means no upgrade yet, so a car stored at 4 is offered index 5, which the window
// calls "lvl 7".
class UpgradePiecesTest : public ::testing::Test, protected test_support::GarageGame {
protected:
    UiWindow& Window() { return *Garage().buyUpgradeUiWindow.Get(); }
    // A negative level removes the entry instead of storing it, which is how a car without
    // upgrades looks. SetCar then makes the garage take up the new level; writing the data alone
    // would leave it showing the old one.
    void SetStored(int level) {
        if (level < 0)
            Player().CarLevelData.erase(Car::Charger);
        else
            Player().CarLevelData[Car::Charger] = level;
        Garage().SetCar();
    }
    // The cast drops any part of a frame, and the extra frame makes up for it, so a wait does not
    // end early. Seconds(3) runs 181 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }
    void BuyWithCoins() {
        Garage().OnUpgradeButtonPressed();
        Window().buyButton_2->GetComponent<BuyButton>()->Button->Press();
    }
    // Each caller asserts that exactly one component was found before it uses element 0, so a
    // missing or doubled object fails there and not at a bad index.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        engine::World::Current().FindObjectsOfType(out, true);
        return out;
    }
    CarVisualsController& Visuals() { return *Garage().visualControllers[0].Get(); }
};

// Buys two upgrades in a row and watches latesUpgradeSystem, which is empty at first, then holds
// the first sparkle and then the second. Both must hang under the car's effect parent.
TEST_F(UpgradePiecesTest, FittingThePaintJobThrowsOneSparkleRoundTheCar) {
    OpenGarage();
    Frames(2);
    SetWallet(100000, 0);
    engine::Transform* effects = Visuals().GetEffectVisualParent();
    ASSERT_NE(effects, nullptr);

    SetStored(4);  // level 5 fits a paint job among its parts
    BuyWithCoins();
    Seconds(0.3f);
    EXPECT_EQ(Garage().latesUpgradeSystem.Get(), nullptr) << "not before the fitting starts";
    Seconds(1.2f);
    // Held as a Ref and not as a raw pointer because the object is destroyed later in the test.
    // The Ref then reads as null, which the last check relies on, while a raw pointer would
    // dangle.
    engine::Ref<engine::GameObject> first = Garage().latesUpgradeSystem.Get();
    ASSERT_NE(first.Get(), nullptr) << "the paint job's sparkle";
    EXPECT_EQ(first->transform().Parent(), effects);
    std::vector<engine::ParticleSystem*> systems;
    first->GetComponentsInChildren(systems, true);
    ASSERT_FALSE(systems.empty());
    // The sphere they fly from holds the car's body.
    EXPECT_GT(systems[0]->shape.radius, 1.5f);
    EXPECT_LT(systems[0]->shape.radius, 4.0f);

    // Gives the first ceremony time to run out before the next purchase. That one grants index 6,
    // which brings a sparkle of its own.
    Seconds(3);
    SetStored(5);
    BuyWithCoins();
    Seconds(2.5f);
    engine::GameObject* second = Garage().latesUpgradeSystem.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform().Parent(), effects);
    // A frame for the removal of the older sparkle to take effect, in case the new one came at the
    // very end of the wait.
    Frames(1);
    EXPECT_EQ(first.Get(), nullptr) << "the last sparkle replaces the one before";
}

TEST_F(UpgradePiecesTest, TheButtonSeriesMarksEachAdvertAndTheActiveOneStartsIt) {
    OpenGarage();
    Frames(2);
    PartialUpgradeButtonHandler& series = *Garage().partialUpgradeButtonHandler.Get();
    ASSERT_EQ(series.partialUpgradeButtons.size(), 6u);
    using S = PartialUpgradeButtonState;
    struct Case {
        int count, index;
        std::vector<S> states;  // of the buttons shown
        const char* title;
    };
    // Buttons before the index are paid for, the one at the index is active and the later ones are
    // disabled. With count 4 and index 2 that gives two paid, one active, one disabled and the
    // title "3/4". An index equal to the count leaves no active button.
    for (const Case& c : {Case{3, 0, {S::ACTIVE, S::DISABLED, S::DISABLED}, "1/3"},
                          Case{4, 2, {S::PAID_FOR, S::PAID_FOR, S::ACTIVE, S::DISABLED}, "3/4"},
                          Case{2, 2, {S::PAID_FOR, S::PAID_FOR}, "3/2"}}) {
        // Count and index are packed into one number, so a failure is traced as 30, 42 or 22.
        SCOPED_TRACE(c.count * 10 + c.index);
        series.SetPartialUpgradeButtons(c.count, c.index);
        EXPECT_EQ(series.titleText->text, "X" + std::to_string(c.count) + " 升级:");
        // Runs over all six buttons and not just the shown ones, because buttons left over from a
        // longer series have to be hidden again, as when the count falls from 4 to 2.
        for (std::size_t i = 0; i < series.partialUpgradeButtons.size(); ++i) {
            PartialUpgradeButton& b = *series.partialUpgradeButtons[i].Get();
            const bool shown = i < c.states.size();
            EXPECT_EQ(b.gameObject().ActiveSelf(), shown) << i;
            if (!shown) continue;
            EXPECT_EQ(b.partialUpgradeButtonState, c.states[i]) << i;
            EXPECT_EQ(b.buttonActiveParent->ActiveSelf(), c.states[i] == S::ACTIVE) << i;
            EXPECT_EQ(b.buttonPaidForParent->ActiveSelf(), c.states[i] == S::PAID_FOR) << i;
            EXPECT_EQ(b.buttonDisabledParent->ActiveSelf(), c.states[i] == S::DISABLED) << i;
            EXPECT_EQ(b.buttonTitle->text, c.title) << i;
        }
    }
    {
        engine::LogCapture log;
        // Eight are asked for where six exist. The handler must log the shortage and still show
        // the sixth button, at index 5, without reaching past the list.
        series.SetPartialUpgradeButtons(8, 0);
        EXPECT_TRUE(log.Contains("Too few buttons available!"));
        EXPECT_TRUE(series.partialUpgradeButtons[5]->gameObject().ActiveSelf()) << "the ones there are shown";
    }

    // The active button plays an advert of the series: its progress counts one.
    SetStored(4);
    Garage().OnUpgradeButtonPressed();
    series.gameObject().SetActive(true);
    // Set after the window opens, so that this series of three, and not the one the window sets up
    // for the stored level, is in place when the button is pressed.
    series.SetPartialUpgradeButtons(3, 0);
    series.partialUpgradeButtons[0]->transform().Parent()->gameObject().SetActive(true);  // the layout hides the row
    Seconds(1);
    // The check below is relative to this value, so it holds whatever progress the car had. No
    // frame runs after the press, so the advert has to count within the press itself.
    const int before = LocalDataManager::Instance->GetPartialUpgradeProgressPerCar(Car::Charger);
    ASSERT_TRUE(series.partialUpgradeButtons[0]->activeButtonScript->Press());
    EXPECT_EQ(LocalDataManager::Instance->GetPartialUpgradeProgressPerCar(Car::Charger), before + 1);
}

TEST_F(UpgradePiecesTest, TheWindowsAdvertListenerRedrawsItsOffer) {
    OpenGarage();
    Frames(2);
    auto* listener = Window().gameObject().GetComponent<UpgradeAdAvailabilityChangeListener>();
    ASSERT_NE(listener, nullptr) << "on the upgrade window";
    SetStored(-1);
    Garage().OnUpgradeButtonPressed();
    EXPECT_EQ(Window().subTitleText->text, "lvl 2");
    // Written straight into the player's data, without SetStored, because SetStored also calls
    // SetCar. This way the listener's call is the one step that can bring the new offer to the
    // window.
    Player().CarLevelData[Car::Charger] = 4;
    listener->OnRewardedAvailabilityChanged();
    EXPECT_EQ(Window().subTitleText->text, "lvl 7");
    EXPECT_TRUE(Garage().partialUpgradeButtonHandler->gameObject().ActiveSelf()) << "the series offered now";
}

TEST_F(UpgradePiecesTest, TheOlderSpotlightTakesTheButtonsPlaceAndFollowsItsScale) {
    OpenGarage();
    Frames(2);
    const std::vector<GarageUpgradeTutorial*> found = All<GarageUpgradeTutorial>();
    ASSERT_EQ(found.size(), 1u);
    GarageUpgradeTutorial& spot = *found[0];
    engine::RectTransform& source = *spot.rectTransformToCopyFrom.Get();
    engine::RectTransform& target = *spot.movedAndScaledRectTransform.Get();
    // Under different parents the same local position would land in different places, so the test
    // compares world corners instead of local values.
    ASSERT_NE(source.ParentRect(), target.ParentRect()) << "the cut-out lives elsewhere";
    EXPECT_FALSE(spot.tutorialObject->ActiveSelf());
    EXPECT_FALSE(spot.IsTutorialInProgress());

    spot.SetTutorialEnabled(true);
    EXPECT_TRUE(spot.IsTutorialInProgress());
    EXPECT_TRUE(spot.tutorialObject->ActiveInHierarchy());
    engine::Vector3 a[4], b[4];
    source.GetWorldCorners(a);
    target.GetWorldCorners(b);
    // Depth is left out on purpose: only x and y decide whether the cut-out covers the button.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 0.01f) << i;
        EXPECT_NEAR(a[i].y, b[i].y, 0.01f) << i;
    }
    EXPECT_EQ(spot.cutOutImage->sprite.Get(), source.gameObject().GetComponent<engine::Image>()->sprite.Get());

    // Changed after the spotlight is on, so a scale copied once at the start would not pass. The
    // target must follow on the next frame.
    source.transform().SetLocalScale({1.2f, 1.2f, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(target.transform().LocalScale().x, 1.2f) << "a pulsing button's cut-out pulses with it";

    spot.SetTutorialEnabled(false);
    EXPECT_FALSE(spot.tutorialObject->ActiveSelf());
    // The source goes back to 1 while the target must stay at 1.2. Without this change both would
    // read 1.2, and the check could not tell whether the following had stopped.
    source.transform().SetLocalScale({1, 1, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(target.transform().LocalScale().x, 1.2f) << "no longer followed";
}

TEST_F(UpgradePiecesTest, TheUnfinishedToolsAreCarriedButDoNothing) {
    OpenGarage();
    Frames(2);
    engine::GameObject* creatorObject = Garage().CarUpgradeCreator.Get();
    ASSERT_NE(creatorObject, nullptr);
    EXPECT_FALSE(creatorObject->ActiveSelf()) << "hidden when the garage first runs";
    const auto* creator = creatorObject->GetComponent<CarUpgradeCreator>();
    ASSERT_NE(creator, nullptr);
    EXPECT_TRUE(creator->previewRows.empty());
    const std::vector<CarUpgradeSkinSelectionButton*> skins = All<CarUpgradeSkinSelectionButton>();
    ASSERT_EQ(skins.size(), 1u);
    // There is no result to check; the call just has to return without harm.
    skins[0]->SetButton(Car::Impala, 2);

    const std::vector<WatchMultipleAdsToGetPrize*> prizes = All<WatchMultipleAdsToGetPrize>();
    ASSERT_EQ(prizes.size(), 1u);
    WatchMultipleAdsToGetPrize& prize = *prizes[0];
    EXPECT_TRUE(prize.created);
    EXPECT_EQ(prize.adsAlreadyWatched.size(), 34u);
    EXPECT_EQ(prize.carCanBeUnlockedByWatchingAds.size(), 34u);
    // Wallet and owned items are noted before the four calls below, which go through the whole
    // advert sequence from setup to the effect. Afterwards both must be unchanged, with every
    // advert count still 0 and no car marked as unlockable.
    const int coins = PlayfabDataManager::Instance->Coins();
    const int owned = static_cast<int>(Player().OwnedItems.size());
    prize.SetupAdsAtCarChosen();
    prize.OnWatchAdButtonPressed();
    prize.OnAdSuccessfullyWatched();
    prize.AnimateFxAfterAdSuccessfullyWatched();
    for (int n : prize.adsAlreadyWatched) EXPECT_EQ(n, 0);
    for (bool b : prize.carCanBeUnlockedByWatchingAds) EXPECT_FALSE(b);
    EXPECT_EQ(PlayfabDataManager::Instance->Coins(), coins);
    EXPECT_EQ(static_cast<int>(Player().OwnedItems.size()), owned);
}

}  // namespace
