// The garage screen in the started game: browsing the list, what each car
// shows, buying with coins or gems, Play, the key-car notice, the list's
// layout and the rules of the opening.
#include <algorithm>
#include <gtest/gtest.h>

#include "core/AssetReferenceManager.h"
#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/ColorSO.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/SceneController.h"
#include "core/ShopPos.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "garage/CarSelectionButtonUI.h"
#include "garage/GarageTestSupport.h"
#include "garage/MyBuyButton.h"
#include "garage/Shop.h"
#include "ui/UiWindow.h"

namespace {

using engine::UiAutomation;

// Each test runs on its own started game, because gtest builds a new fixture per test and the game
// base is constructed with it. The helpers look up the singletons at every call, so they always
// read the present state. Two cars are kept apart throughout: the one on display,
// Garage().CarType(), and the one stored in the save, Saved().
class GarageScreenTest : public ::testing::Test, protected test_support::GarageGame {
protected:
    bool StoreOpen() { return GameManager::Instance->Store->ActiveSelf(); }
    // Empty both when the store object carries no Shop and when the Shop reports no section, so a
    // comparison with a given ShopPos fails in either case.
    std::optional<Common::ShopPos> StoreSection() {
        const auto* shop = GameManager::Instance->Store->GetComponent<Common::Shop>();
        return shop ? shop->CurrentSection() : std::nullopt;
    }
    // A null object counts as not visible. Only the object's own flag is read, not whether its
    // parents are active.
    bool Visible(const engine::GameObject* o) { return o && o->ActiveSelf(); }
    bool BuyButtonShown() { return Visible(&Garage().m_BuyBtn->gameObject()); }
    Car Saved() { return static_cast<Car>(LocalDataManager::Instance->CurrentCar()); }
};

// The clicks rely on the list's order: Charger is first, Impala second and Bugatti last. Going
// back from Charger therefore lands on Bugatti, and going forward from there returns to Charger.
// Each click is followed by a wait because a car's model may take several frames to load.
TEST_F(GarageScreenTest, NextAndPreviousWrapAroundTheList) {
    OpenGarage();
    ASSERT_EQ(Garage().CarType(), Car::Charger);
    ASSERT_TRUE(UiAutomation::Click("BtnPrevCar"));
    WaitForCar();
    EXPECT_EQ(Garage().CarType(), Car::Bugatti);
    ASSERT_TRUE(UiAutomation::Click("BtnNextCar"));
    WaitForCar();
    EXPECT_EQ(Garage().CarType(), Car::Charger);
    ASSERT_TRUE(UiAutomation::Click("BtnNextCar"));
    WaitForCar();
    EXPECT_EQ(Garage().CarType(), Car::Impala);
    EXPECT_EQ(Saved(), Car::Charger) << "a car not owned is shown, never saved";
}

// All rows share one opened garage, so each row also checks that the screen drops what the row
// before it showed, such as Fastback's notice once Impala is shown.
TEST_F(GarageScreenTest, WhatEachCarShows) {
    struct Case {
        const char* label;
        Car car;
        int keys;
        bool own;
        bool notice;
        const char* noticeText;
        bool buy;
        int price;
        Currency currency;
        bool tabs;
    };
    // The key totals lie below the number in each notice: 99 of 100 for Monster, 10 of 25 for
    // Fastback. Where buy is false, the price and currency are only fillers that the loop does not
    // read.
    const Case cases[] = {
        {"Monster below its keys: only the notice", Car::Monster, 99, false, true, "100", false, 0, Currency::Gem,
         false},
        {"a key car: the notice and a gem price", Car::Fastback, 10, false, true, "25", true, 40, Currency::Gem, false},
        {"a coin car", Car::Impala, 0, false, false, "", true, 2500, Currency::Coin, false},
        {"an owned car: its part tabs", Car::Charger, 0, true, false, "", false, 0, Currency::Gem, true},
    };
    OpenGarage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // SetKeys only edits the profile and refreshes nothing itself, so it has to come before
        // Show, which fills the screen for the car.
        SetKeys(c.keys);
        Show(c.car);
        EXPECT_EQ(CarDataManager::Instance->GetIsCarOpen(c.car), c.own);
        EXPECT_EQ(Visible(Garage().CarHiddenScreen.Get()), c.notice);
        if (c.notice) {
            EXPECT_EQ(Garage().CarUnlockedWithKeysPriceText->text, c.noticeText);
        }
        EXPECT_EQ(BuyButtonShown(), c.buy);
        if (c.buy) {
            EXPECT_EQ(Garage().m_BuyBtn->price(), c.price);
            EXPECT_EQ(Garage().m_BuyBtn->curreny(), c.currency);
        }
        EXPECT_EQ(Visible(Garage().CustomizeTabsParent.Get()), c.tabs);
        if (c.tabs) {
            EXPECT_TRUE(Visible(Garage().TabEngine.Get()));
        }
        EXPECT_EQ(Garage().CarNameText->text, CarExtensionMethods::GetName(c.car));
    }
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct BuyCase {
    const char* label;
    const char* button;
    int coins;
    bool bought;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GarageBuyImpala : public GarageScreenTest, public ::testing::WithParamInterface<BuyCase> {};

// The same outcome is expected from the buy button and from Play: with enough coins the car is
// bought and saved, otherwise the wallet stays as it was and the store opens at the coin exchange.
TEST_P(GarageBuyImpala, WithCoinsOrTheStoreAtTheExchange) {
    const BuyCase& c = GetParam();
    OpenGarage();
    SetWallet(c.coins, 0);
    Show(Car::Impala);
    // Taken before the press, since the check is on the gain and not on the profile's total.
    const int xp = PlayfabDataManager::Instance->XP();
    ASSERT_TRUE(UiAutomation::Click(c.button));
    // Play acts at the end of the frame when it starts a level. Without this frame the check that
    // the garage is still open would pass even if a level were about to start.
    Frames(1);
    EXPECT_EQ(CarDataManager::Instance->GetIsCarOpen(Car::Impala), c.bought);
    if (c.bought) {
        EXPECT_EQ(PlayfabDataManager::Instance->Coins(), c.coins - 2500);
        EXPECT_EQ(Saved(), Car::Impala);
        EXPECT_EQ(PlayfabDataManager::Instance->XP() - xp, 500) << "the experience of 2500 coins";
        EXPECT_FALSE(BuyButtonShown());
        EXPECT_FALSE(StoreOpen());
        EXPECT_TRUE(GameManager::Instance->IsGarageOpen) << "a purchase by Play stays in the garage";
    } else {
        EXPECT_EQ(PlayfabDataManager::Instance->Coins(), c.coins);
        EXPECT_EQ(Saved(), Car::Charger);
        EXPECT_TRUE(StoreOpen());
        EXPECT_EQ(StoreSection(), Common::ShopPos::Exchange);
    }
}

// The price is 2500 coins. Exactly 2500 is enough and leaves 0, 2600 leaves 100, and 2499 is one
// coin short; the last row is far short.
INSTANTIATE_TEST_SUITE_P(Cases, GarageBuyImpala,
                         ::testing::Values(BuyCase{"BuyButton", "BtnBuyCar", 2500, true},
                                           BuyCase{"Play", "BtnPlay", 2600, true},
                                           BuyCase{"BuyButtonShort", "BtnBuyCar", 2499, false},
                                           BuyCase{"PlayShort", "BtnPlay", 100, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GarageScreenTest, AGemCarShortOfGemsOpensTheStoreAtTheGems) {
    OpenGarage();
    // The coins are plentiful so that the refusal can only come from the gems: 3 against Camaro's
    // price of 25. That is also why the store must open at the gems and not at the exchange.
    SetWallet(100000, 3);
    Show(Car::Camaro);
    ASSERT_TRUE(UiAutomation::Click("BtnBuyCar"));
    EXPECT_FALSE(CarDataManager::Instance->GetIsCarOpen(Car::Camaro));
    EXPECT_TRUE(StoreOpen());
    EXPECT_EQ(StoreSection(), Common::ShopPos::Gem);
}

TEST_F(GarageScreenTest, PlayOnMonsterNotOwnedBuysNothingAndStays) {
    OpenGarage();
    SetWallet(100000, 100000);
    // One key below the 100 in Monster's notice. With a wallet this full, a shortage of money
    // cannot be what stops the purchase.
    SetKeys(99);
    Show(Car::Monster);
    ASSERT_TRUE(UiAutomation::Click("BtnPlay"));
    // Several frames run so that a level start or purchase put off to a later frame would have
    // shown itself before the checks.
    Frames(5);
    EXPECT_FALSE(CarDataManager::Instance->GetIsCarOpen(Car::Monster));
    EXPECT_EQ(PlayfabDataManager::Instance->Gems(), 100000);
    EXPECT_FALSE(StoreOpen());
    EXPECT_TRUE(GameManager::Instance->IsGarageOpen);
    EXPECT_FALSE(GameManager::Instance->IsGameOn());
}

TEST_F(GarageScreenTest, PlayWithAnOwnedCarShowsTheLoadingPanelAndStartsTheLevelWithIt) {
    // Ownership is given before the garage opens, so that showing the car also saves it, which a
    // car not owned never does.
    Own(Car::Camaro);
    OpenGarage();
    Show(Car::Camaro);
    EXPECT_EQ(Saved(), Car::Camaro);
    ASSERT_TRUE(UiAutomation::Click("BtnPlay"));
    // Checked before any frame has run: the panel must be up at the press itself, while the level
    // starts only with the next frame.
    EXPECT_TRUE(Visible(Garage().LoadingPanel.Get()));
    Frames(1);
    EXPECT_TRUE(GameManager::Instance->IsGameOn());
    EXPECT_FALSE(GameManager::Instance->IsGarageOpen);
    EXPECT_EQ(CarDataManager::CurrentCar(), Car::Camaro);
}

TEST_F(GarageScreenTest, NewKeyCarsAreAnnouncedOnceForTheLastInTheList) {
    struct Case {
        int last;
        int total;
        bool window;
    };
    // Going from 20 to 60 keys passes both 25 and 50, so two cars qualify and the later one in the
    // list is named. Going from 60 to 60 passes nothing.
    for (const Case c : {Case{20, 60, true}, Case{60, 60, false}}) {
        SCOPED_TRACE(std::to_string(c.last) + " to " + std::to_string(c.total));
        // The garage left open by the row before is closed here, and OpenMenu below brings back
        // the start button that OpenGarage clicks.
        GameManager::Instance->ToggleGarage(false);
        Frames(1);
        // The last checked total and the present one must both be in place before the garage
        // opens, because the opening compares them and then stores the present total, as the check
        // for 60 at the end of the row shows.
        LocalDataManager::Instance->SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars(c.last);
        SetKeys(c.total);
        GameManager::Instance->OpenMenu();
        OpenGarage();
        EXPECT_EQ(Visible(Garage().NewCarUnlockedUI.Get()), c.window);
        if (c.window) {
            EXPECT_EQ(Garage().newCarAnnounced, Car::Bluesmobile) << "Fastback (25) and Bluesmobile (50) qualify";
            EXPECT_EQ(Garage().newCarUnlockedUiWindow->headerText->text,
                      CarExtensionMethods::GetName(Car::Bluesmobile));
            EXPECT_EQ(Garage().newCarUnlockedUiWindow->subTitleText->text, "解锁新车!");
            // Hidden by hand so that the next row, which expects no window, does not start with
            // this one still up.
            Garage().NewCarUnlockedUI->SetActive(false);
        }
        EXPECT_EQ(LocalDataManager::Instance->SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars(), 60);
    }
}

TEST_F(GarageScreenTest, ALoadThatFinishesForACarNoLongerShownIsDropped) {
    OpenGarage();
    // Bugatti is last in the list, so its model slot is the last index.
    const int bugatti = GarageUI::kCarCount - 1;
    ASSERT_EQ(Garage().cars[bugatti].Get(), nullptr) << "not shown yet";
    Garage().OnCarSelectionButtonClicked(Car::Bugatti);
    // The case needs a load still in progress. Bugatti is a neighbour of Charger in the wrapping
    // list and may have been read ahead, and then there is no late result to drop.
    if (!Garage().IsLoadingCar) GTEST_SKIP() << "the template came at once";
    // The level's only-car rule moves the selection while the model loads.
    Garage().SetOnlyOneCarAllowedInLevel(true, Car::Charger);
    WaitForCar();
    EXPECT_EQ(Garage().CarType(), Car::Charger);
    EXPECT_EQ(Garage().cars[bugatti].Get(), nullptr) << "the late template was not used";
    EXPECT_TRUE(Garage().ShownModel()->ActiveSelf());
}

// Reading a template and making a model from it are kept in separate frames. The first half checks
// this for a neighbour read ahead of time, the second for a car whose template has not been read
// when it is chosen.
TEST_F(GarageScreenTest, AFirstShowingNeverReadsATemplateAndMakesItsModelInTheSameFrame) {
    OpenGarage();
    // Gives the read-ahead of the two neighbours time to finish.
    Frames(3);
    const AssetReferenceManager& loader = *AssetReferenceManager::Instance;
    // Two different indexes are in play: the template references are ordered by the enum's value,
    // the model slots by the position in CarTypes.
    const auto reference = [](Car car) { return GameData::Instance->CarReferences[static_cast<std::size_t>(car)]; };
    // The car must be in CarTypes. For one that is not, find gives the end and the result is one
    // past the last slot.
    const auto slot = [](Car car) {
        return static_cast<std::size_t>(std::find(GarageUI::CarTypes.begin(), GarageUI::CarTypes.end(), car) -
                                        GarageUI::CarTypes.begin());
    };
    // While one car is looked at, the cars either side of it in the list are read ahead...
    EXPECT_TRUE(loader.IsCached(reference(Car::Impala)));
    EXPECT_TRUE(loader.IsCached(reference(Car::Bugatti)));
    // The frame just run (the count is of frames completed) read a template.
    const auto readInLastFrame = [&] { return loader.LastLoadFrame() == engine::Time::FrameCount() - 1; };
    // ...so the next one has nothing to read, and is made in a frame that read nothing.
    Garage().OnNextCarClicked();
    EXPECT_FALSE(Garage().IsLoadingCar) << "nothing to read";
    // The loop stops as soon as the model exists, so the last frame run is the one that made it,
    // and that is the frame readInLastFrame then judges.
    for (int i = 0; i < 10 && !Garage().cars[slot(Car::Impala)]; ++i) Frames(1);
    ASSERT_NE(Garage().cars[slot(Car::Impala)].Get(), nullptr);
    EXPECT_FALSE(readInLastFrame());

    // The menu reads every car's template in the background, in list order: one far down the
    // list it has not come to yet is read first, and made on a later frame.
    Car cold = Car::None;
    // The search runs from the far end, which the background reading reaches last. It leaves out
    // the last car, read ahead as Charger's neighbour, and indexes 0 to 2, which are Impala and
    // the cars either side of it.
    for (int i = GarageUI::kCarCount - 2; i > 2 && cold == Car::None; --i)
        if (!loader.IsCached(reference(GarageUI::CarTypes[static_cast<std::size_t>(i)])))
            cold = GarageUI::CarTypes[static_cast<std::size_t>(i)];
    ASSERT_NE(cold, Car::None) << "every template already read";
    // Kept now, because ShownModel gives another object once the new car is made.
    engine::GameObject* before = Garage().ShownModel();
    Garage().OnCarSelectionButtonClicked(cold);
    ASSERT_TRUE(Garage().IsLoadingCar);
    // Here -1 means not seen yet. Both are taken from the frame count after the same Frames call,
    // so they can be compared: read at 12 and made at 13 passes, 12 and 12 does not.
    std::int64_t read = -1, made = -1;
    for (int i = 0; i < 60 && made < 0; ++i) {
        Frames(1);
        if (read < 0 && loader.IsCached(reference(cold))) read = engine::Time::FrameCount();
        if (Garage().cars[slot(cold)]) {
            made = engine::Time::FrameCount();
            EXPECT_FALSE(readInLastFrame()) << "made in a frame that read no template";
        } else {
            EXPECT_TRUE(before->ActiveSelf()) << "the car before stays on the spot meanwhile";
        }
    }
    // Tells a load that did not finish within the 60 frames from one that finished in the wrong
    // order.
    ASSERT_GE(read, 0);
    ASSERT_GE(made, 0);
    EXPECT_GT(made, read) << "not in the frame its template was read";
    EXPECT_FALSE(Garage().IsLoadingCar);
    EXPECT_TRUE(Garage().ShownModel()->ActiveSelf());
    EXPECT_FALSE(before->ActiveSelf());
}

TEST_F(GarageScreenTest, TheListIsLaidOutFromItsLeftEdge) {
    OpenGarage();
    const engine::RectTransform* content = Garage().CarSelectionContentRectTransform.Get();
    ASSERT_NE(content, nullptr);
    ASSERT_NE(Garage().carSelectionButtonUIs[0].Get(), nullptr);
    const auto* first = Garage().carSelectionButtonUIs[0]->gameObject().GetComponent<engine::RectTransform>();
    // The width comes from the button itself, so only the margin of 85 and the gap of 10 are fixed
    // here. With a width of 200 the second button would stand at 85 + 200 + 10 = 295.
    const float w = first->sizeDelta.x;
    EXPECT_FLOAT_EQ(first->anchoredPosition.x, 85);
    const auto* second = Garage().carSelectionButtonUIs[1]->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(second->anchoredPosition.x, 85 + w + 10);
    // The width counts a gap after every button, the last one included, and then adds the right
    // margin.
    EXPECT_FLOAT_EQ(content->sizeDelta.x, 85 + GarageUI::kCarCount * (w + 10) + 85);
}

TEST_F(GarageScreenTest, ReopeningAfterBrowsingToACarNotOwnedShowsTheSavedCar) {
    OpenGarage();
    // Toronado is not owned, so it is displayed without being saved, and the reopening has only
    // the saved Charger to go back to.
    Show(Car::Toronado);
    ASSERT_TRUE(UiAutomation::Click("BtnBack"));
    Frames(1);
    OpenGarage();
    EXPECT_EQ(Garage().CarType(), Car::Charger);
    EXPECT_EQ(Saved(), Car::Charger);
}

// The opening must do more than display an owned car: it also has to write that car to the save,
// or the car not owned would still be the current one.
TEST_F(GarageScreenTest, AnUnownedSavedCarFallsBackToAnOwnedCar) {
    // A save from before: the current car is one the player does not own.
    LocalDataManager::Instance->SetCurrentCar(static_cast<int>(Car::Bugatti));
    OpenGarage();
    EXPECT_EQ(Garage().CarType(), Car::Charger);
    EXPECT_EQ(Saved(), Car::Charger) << "the fallback is owned";
}

TEST_F(GarageScreenTest, PriceColoursFollowTheWallet) {
    // 3000 coins cover Impala's 2500 but not Toronado's 7000, and 30 gems cover Camaro's 25.
    SetWallet(3000, 30);
    OpenGarage();
    // Finds the button by its car and returns the colour it has at the moment of the call. A
    // missing button is reported with ADD_FAILURE because the ASSERT macros cannot be used in a
    // function that returns a value; white only completes the return.
    auto colour = [&](Car car) {
        for (auto& b : Garage().carSelectionButtonUIs)
            if (b && b->carTypeInitializedForThisButton == car) return b->priceText->color;
        ADD_FAILURE() << "no button";
        return engine::Color::white();
    };
    const engine::Color normal = Garage().carSelectionButtonUIs[0]->gemPriceColorNormalSO->color;
    const engine::Color shortColor = Garage().carSelectionButtonUIs[0]->priceCannotAffordColorSO->color;
    // If the two colours were equal, the checks below could not tell an affordable price from one
    // out of reach.
    ASSERT_NE(normal, shortColor);
    EXPECT_EQ(colour(Car::Toronado), shortColor) << "7000 coins";
    EXPECT_EQ(colour(Car::Camaro), normal) << "25 gems";
    EXPECT_EQ(colour(Car::Impala), normal) << "2500 coins";
    // No frame runs and the garage is not reopened before the next check, so the change of the
    // wallet itself must recolour the buttons: 10 gems are below 25.
    SetWallet(3000, 10);
    EXPECT_EQ(colour(Car::Camaro), shortColor) << "the buttons follow the wallet";
}

TEST_F(GarageScreenTest, TheOnlyCarRuleOfTheSelectedLevelAppliesAtEveryOpening) {
    const LevelDataManager& levels = *LevelDataManager::Instance;
    // Ends up as the last level in the list that has the rule, or -1 if none has.
    int ruled = -1;
    for (int gon = 0; gon < static_cast<int>(levels.CurrentLevels.size()); ++gon)
        if (levels.GetLevelData(gon)->RecommendedCarIsOnlyPossibleCar) ruled = gon;
    ASSERT_GE(ruled, 0) << "a level allows only its car";
    const Car only = levels.GetLevelData(ruled)->RecommendedCar;
    // Any car different from the ruled one will do. Both are then owned, so neither choice can
    // come from the fallback for a car not owned.
    const Car other = only == Car::Camaro ? Car::Charger : Car::Camaro;
    Own(only);
    Own(other);
    LocalDataManager::Instance->SetCurrentCar(static_cast<int>(other));
    // Level 0 serves as the level without the rule. OpenMenu must follow each change of the
    // number, because the menu takes over the saved level when it opens.
    OptionsHelper::SetCurrentGlobalOrderNumber(0);
    GameManager::Instance->OpenMenu();
    OpenGarage();
    EXPECT_FALSE(Garage().onlyOneCarAllowedInLevel);
    EXPECT_EQ(Garage().CarType(), other);
    ASSERT_TRUE(UiAutomation::Click("BtnBack"));
    Frames(1);
    OptionsHelper::SetCurrentGlobalOrderNumber(ruled);
    GameManager::Instance->OpenMenu();
    OpenGarage();
    EXPECT_TRUE(Garage().onlyOneCarAllowedInLevel);
    EXPECT_EQ(Garage().CarType(), only);
    EXPECT_FALSE(UiAutomation::IsClickable("BtnNextCar")) << "the list is hidden";
    ASSERT_TRUE(UiAutomation::Click("BtnBack"));
    Frames(1);
    // Back to the level without the rule: the restriction must be lifted again and not stay from
    // the opening before.
    OptionsHelper::SetCurrentGlobalOrderNumber(0);
    GameManager::Instance->OpenMenu();
    OpenGarage();
    EXPECT_FALSE(Garage().onlyOneCarAllowedInLevel);
    EXPECT_TRUE(UiAutomation::IsClickable("BtnNextCar"));
}

TEST_F(GarageScreenTest, NothingOnTheScreenCoversAnotherAtPhoneAndDesktopSizes) {
    // What a player reads or presses; containers stand in for their children only where those never overlap.
    const std::vector<std::string> names = {"BtnBack",  "BtnPlay",   "BtnBuyCar", "Power",      "FlipSpeed",
                                            "TopSpeed", "KeyNotice", "CarList",   "BtnPrevCar", "BtnNextCar"};
    struct Shown {
        std::string name;
        engine::Vector3 low, high;
    };
    // Collects the world rectangles of the named items that are on screen now. It is called again
    // after each resize, since the corners are copied.
    auto shown = [&]() {
        std::vector<engine::RectTransform*> rects;
        Garage().gameObject().GetComponentsInChildren(rects);
        std::vector<Shown> out;
        for (engine::RectTransform* rt : rects) {
            const std::string name = rt->gameObject().Name();
            // The part tabs are recognised by a name that begins with Tab and by their parent, so
            // that other objects with such a name are not taken in.
            const bool tab = name.rfind("Tab", 0) == 0 && rt->transform().Parent() &&
                             rt->transform().Parent()->gameObject().Name() == "PartTabs";
            if (!tab && std::find(names.begin(), names.end(), name) == names.end()) continue;
            if (!rt->gameObject().ActiveInHierarchy()) continue;
            engine::Vector3 c[4];
            // Corners 0 and 2 are opposite, lower left and upper right, and are enough to describe
            // the rectangle.
            rt->GetWorldCorners(c);
            out.push_back({name, c[0], c[2]});
        }
        return out;
    };
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}, {960, 540}};
    OpenGarage();
    SetKeys(10);
    // The two cars bring up different items: Charger, being owned, its part tabs; Fastback, with
    // 10 keys of 25, both the key notice and the buy button.
    for (Car car : {Car::Charger, Car::Fastback}) {
        Show(car);
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(CarExtensionMethods::GetName(car) + " at " + std::to_string(w) + "x" + std::to_string(h));
            engine::UiScreen::SetSize(w, h);
            // The layout needs a frame to follow the new size before the corners are read.
            Frames(1);
            const std::vector<Shown> all = shown();
            // A renamed item would drop out of the collection unnoticed, and an empty one would
            // pass the loops below; this minimum guards against both.
            EXPECT_GE(all.size(), 8u);
            for (std::size_t i = 0; i < all.size(); ++i) {
                for (std::size_t j = i + 1; j < all.size(); ++j) {
                    const Shown &a = all[i], &b = all[j];
                    // Two rectangles are apart if one ends before the other begins on at least one
                    // axis, with half a unit allowed for rounding. An edge at 100.4 against one at
                    // 100 still counts as apart, 101 against 100 does not.
                    const bool apart = a.high.x <= b.low.x + 0.5f || b.high.x <= a.low.x + 0.5f ||
                                       a.high.y <= b.low.y + 0.5f || b.high.y <= a.low.y + 0.5f;
                    EXPECT_TRUE(apart) << a.name << " and " << b.name << " overlap";
                }
            }
        }
    }
    // The screen size is static and outlives the test, so it is set back for those that follow.
    engine::UiScreen::SetSize(1280, 720);
}

}  // namespace
