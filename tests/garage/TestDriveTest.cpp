// The test drive: the level offer's cadence, what ends a drive, the day's
// spotlight car and the garage's test-drive button.
#include <gtest/gtest.h>

#include "core/CarDataManager.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/MyTimeUtils.h"
#include "garage/GarageTestSupport.h"
#include "garage/TestDrive.h"
#include "garage/TestDriveSpotLightHandler.h"
#include "level/LevelController.h"

namespace {

// Covers the test drive from the counting of level loads to the garage button that starts one. The
// load counter, the driving flag and the offered car are static and outlive a fixture, so the
// destructor resets them, and within a test they carry over from one step to the next. Some tests
// feed the counter directly, while others go through the level hooks, which first decide whether a
// load counts.
class TestDriveTest : public ::testing::Test, protected test_support::GarageGame {
protected:
    ~TestDriveTest() override { TestDrive::ResetStatics(); }
    /// The loads (1-based) that made the offer among `loads` counted loads.
    std::vector<int> Offers(int loads, bool inEvent = false, bool available = true) {
        // Positions are relative to this call, but the counter behind them continues from earlier
        // calls.
        std::vector<int> at;
        for (int i = 1; i <= loads; ++i)
            if (TestDrive::CountLevelLoad(inEvent, available)) at.push_back(i);
        return at;
    }
};

TEST_F(TestDriveTest, TheOfferComesAtTheThirdLoadThenEverySecondAndEveryFifthAfterATakenDrive) {
    EXPECT_EQ(Offers(9), (std::vector<int>{3, 5, 7, 9}));
    TestDrive::BeginOfferedTestDrive();
    EXPECT_TRUE(TestDrive::IsTestDriving);
    // Ended by hand; the longer interval of five stays in force afterwards.
    TestDrive::IsTestDriving = false;
    EXPECT_EQ(Offers(12), (std::vector<int>{5, 10}));
}

TEST_F(TestDriveTest, NoOfferInADailyEventOrWithEveryCoolCarOwned) {
    // The third load would have been due. The event holds the offer back without dropping it, so
    // the first ordinary load makes it.
    EXPECT_EQ(Offers(4, true), std::vector<int>{}) << "an event's race keeps its car";
    EXPECT_EQ(Offers(1), std::vector<int>{1}) << "the held-back offer comes at the next load";
    TestDrive::ResetStatics();
    // Six loads would otherwise bring offers at 3 and 5.
    EXPECT_EQ(Offers(6, false, false), std::vector<int>{});
    for (Car car : TestDrive::CoolCarsForTestDrive()) Own(car);
    EXPECT_EQ(TestDrive::GetRandomTestDriveCar(), Car::None);
    EXPECT_FALSE(TestDrive::AreLockedCarsLeftToTestDrive());
}

TEST_F(TestDriveTest, LoadsInACupOrDuringADriveAreNotCounted) {
    TestDrive& drive = *TestDrive::Instance;
    GameManager::Instance->IsCup = true;
    // Four loads are more than the first offer needs, so a counter still at 0 shows they were
    // ignored.
    for (int i = 0; i < 4; ++i) drive.OnLevelLoaded();
    EXPECT_EQ(TestDrive::levelStartsCounter, 0);
    GameManager::Instance->IsCup = false;
    TestDrive::IsTestDriving = true;
    drive.OnLevelLoaded();
    EXPECT_EQ(TestDrive::levelStartsCounter, 0);
    TestDrive::IsTestDriving = false;
    drive.OnLevelLoaded();
    drive.OnLevelLoaded();
    EXPECT_FALSE(drive.isShowingAdAd);
    drive.OnLevelLoaded();
    EXPECT_TRUE(drive.isShowingAdAd);
    const auto cool = TestDrive::CoolCarsForTestDrive();
    // A car that is not in the list gives the list's size, which the assertion rejects before the
    // position is used as an index.
    const auto at = std::find(cool.begin(), cool.end(), TestDrive::TestDriveCar) - cool.begin();
    ASSERT_LT(at, static_cast<long>(cool.size())) << "a cool car is offered";
    // Cars and paint jobs are matched by position in their two lists, so reordering one means
    // reordering the other.
    EXPECT_EQ(TestDrive::TestDrivePaintjob, drive.Paintjobs[static_cast<std::size_t>(at)]);
}

TEST_F(TestDriveTest, ADefeatKeepsTheDriveAndAWinOrLeavingEndsIt) {
    TestDrive& drive = *TestDrive::Instance;
    LevelController& level = *LevelController::Instance;
    TestDrive::IsTestDriving = true;
    TestDrive::TestDriveCar = Car::Delorean;
    EXPECT_EQ(CarDataManager::CurrentCar(), Car::Delorean);
    EXPECT_NE(static_cast<Car>(LocalDataManager::Instance->CurrentCar()), Car::Delorean) << "the saved car stays";
    // Set before the call, since OnGameFinished decides by the result whether the drive ends.
    level.gameResult = GameResult::Defeat;
    level.OnGameFinished();
    EXPECT_TRUE(TestDrive::IsTestDriving) << "a retry keeps the car";
    level.gameResult = GameResult::Victory;
    level.OnGameFinished();
    EXPECT_FALSE(TestDrive::IsTestDriving);
    EXPECT_EQ(TestDrive::TestDriveCar, Car::None);
    TestDrive::IsTestDriving = true;
    // The same result that kept the drive above, so here it is the leaving that ends it.
    level.gameResult = GameResult::Defeat;
    level.OnGameAborted();
    EXPECT_FALSE(TestDrive::IsTestDriving) << "leaving ends it";
    (void)drive;
}

TEST_F(TestDriveTest, TheSpotlightCarFollowsTheDayNumberWhichTurnsAtNoon) {
    EXPECT_EQ(TestDriveSpotLightHandler::GetCarFromListByDayNumber(7), Car::Delorean);
    EXPECT_EQ(TestDriveSpotLightHandler::GetCarFromListByDayNumber(0), Car::Schoolbus);
    // Day numbers below zero must still select a car.
    EXPECT_EQ(TestDriveSpotLightHandler::GetCarFromListByDayNumber(-1), Car::Pickup_1954_monster);
    const auto day = [](const char* clock) {
        Common::MyTimeUtils::SetClock(*Common::MyTimeUtils::ParseLocal(clock));
        return GameManager::Instance->GetFeatureCarDayIndex();
    };
    // One second before noon still belongs to day 6; noon itself opens day 7.
    EXPECT_EQ(day("2022-11-21T11:59:59"), 6);
    EXPECT_EQ(day("2022-11-21T12:00:00"), 7);
}

TEST_F(TestDriveTest, TheGarageOffersItsDriveOnApprovedCarsNotOwned) {
    OpenGarage();
    Frames(2);
    struct Case {
        Car car;
        bool button;
    };
    for (const Case c : {Case{Car::Impala, true}, Case{Car::Charger, false}, Case{Car::Monster, false}}) {
        SCOPED_TRACE(static_cast<int>(c.car));
        Show(c.car);
        EXPECT_EQ(Garage().TestDriveButton->ActiveSelf(), c.button);
    }
    // Set before the car is shown again. The Impala had its button in the loop, so the cup is what
    // takes it away.
    GameManager::Instance->IsCup = true;
    Show(Car::Impala);
    EXPECT_FALSE(Garage().TestDriveButton->ActiveSelf()) << "not in a cup";
    GameManager::Instance->IsCup = false;
}

}  // namespace
