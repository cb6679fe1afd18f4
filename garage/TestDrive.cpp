/*
 * Offers a locked car for a trial drive at the start of some levels. Loads outside cups and trials
 * are counted, and once enough have passed a random locked car is offered until a timer runs out
 * or OnAdWatched accepts it. Accepting marks the trial as running and restarts; an abort, or an
 * end other than defeat, clears it. The car, the offer flag and the counters are shared by all
 * these steps.
 */
#include "garage/TestDrive.h"

#include <algorithm>

#include "core/CarDataManager.h"
#include "core/GameManager.h"
#include "core/GameStateExtensionMethods.h"
#include "core/ILevelRun.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "services/ReportUtils.h"
#include "ui/GameUI.h"

TestDrive* TestDrive::Instance = nullptr;

void TestDrive::Describe(engine::Fields<TestDrive>& f) {
    f("AdAdShowTime", &TestDrive::AdAdShowTime);
    f("Paintjobs", &TestDrive::Paintjobs);
}

std::vector<Car> TestDrive::CoolCarsForTestDrive() {
    if (const PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        // An empty list in the title data counts as no list, and the built-in cars are used.
        if (!profile->TitleData.TestDriveCars.empty()) return profile->TitleData.TestDriveCars;
    }
    return {DefaultCarsForTestDrive.begin(), DefaultCarsForTestDrive.end()};
}

Car TestDrive::GetRandomTestDriveCar() {
    const CarDataManager* data = CarDataManager::Instance;
    std::vector<Car> open;
    // Without car data every candidate counts as locked.
    for (Car car : CoolCarsForTestDrive())
        if (!data || !data->GetIsCarOpen(car)) open.push_back(car);
    if (open.empty()) return Car::None;
    return open[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
}

// This draws a random car only to see whether one exists; MakeOffer draws again, so the two cars
// can differ.
bool TestDrive::AreLockedCarsLeftToTestDrive() { return GetRandomTestDriveCar() != Car::None; }

bool TestDrive::CountLevelLoad(bool inEvent, bool carAvailable) {
    // Counted before the tests, so event races and loads without a locked car also bring the offer
    // nearer. The counter then stays at or above the threshold, and the next suitable load makes
    // the offer.
    ++levelStartsCounter;
    // A daily event's race keeps its car: accepting would restart it and spend the attempt.
    if (inEvent || !carAvailable || levelStartsCounter < nextAdIndex) return false;
    levelStartsCounter = 0;
    nextAdIndex = frequency;
    return true;
}

void TestDrive::BeginOfferedTestDrive() {
    IsTestDriving = true;
    // After an accepted offer the next one comes at the fifth counted load at the earliest; loads
    // during the trial are not counted.
    frequency = 5;
    nextAdIndex = 5;
    levelStartsCounter = 0;
}

void TestDrive::Awake() {
    // A duplicate leaves before it sets either static pointer, and OnDestroy compares before
    // clearing, so removing the duplicate keeps the first instance registered.
    if (Instance && Instance != this) {
        engine::World::Current().Destroy(&gameObject());
        return;
    }
    Instance = this;
    ITestDriveOffer::Instance = this;
}

void TestDrive::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (ITestDriveOffer::Instance == this) ITestDriveOffer::Instance = nullptr;
    loaded_.Reset();
    finished_.Reset();
    aborted_.Reset();
}

void TestDrive::Start() {
    // Without a level controller at this point, none of the three level events reaches this
    // object.
    if (LevelController* level = LevelController::Instance) {
        loaded_ = level->OnLevelLoaded.Add([this] { OnLevelLoaded(); });
        finished_ = level->OnGameFinished.Add([this] { OnLevelEnded(); });
        aborted_ = level->OnGameAborted.Add([this] { EndTestDrive(); });
    }
}

void TestDrive::OnLevelLoaded() {
    MyLog::Info("[TestDrive]  OnLevelLoaded Called!");
    firstStartCalledHAX = false;
    const GameManager* game = GameManager::Instance;
    if (IsTestDriving || (game && game->IsCup)) return;
    if (CountLevelLoad(game && game->IsEvent, AreLockedCarsLeftToTestDrive())) {
        MakeOffer();
        return;
    }
    isShowingAdAd = false;
    if (GameUI* ui = GameUI::Instance) ui->OnRewardedAdStartOfLevelInstaHides();
    StartRoutine(RepeatNextFrame(false));
}

void TestDrive::MakeOffer() {
    TestDriveCar = GetRandomTestDriveCar();
    const std::vector<Car> cool = CoolCarsForTestDrive();
    const auto at = std::find(cool.begin(), cool.end(), TestDriveCar) - cool.begin();
    // Paint jobs go by position in the car list: the car at index 2 gets Paintjobs[2], or 0 if
    // that list is shorter.
    TestDrivePaintjob = at < static_cast<long>(Paintjobs.size()) ? Paintjobs[static_cast<std::size_t>(at)] : 0;
    if (GameUI* ui = GameUI::Instance) ui->OnRewardedAdStartOfLevelAppears(TestDriveCar);
    isShowingAdAd = true;
    adAdTimer = 0;
    StartRoutine(RepeatNextFrame(true));
}

engine::Routine TestDrive::RepeatNextFrame(bool appears) {
    // The interface is looked up after the wait, so one created in the meantime is still reached.
    // The flag is tested again because the offer may have been accepted or hidden during that
    // frame.
    co_await engine::WaitForNextFrame{};
    GameUI* ui = GameUI::Instance;
    if (!ui) co_return;
    if (appears && isShowingAdAd)
        ui->OnRewardedAdStartOfLevelAppears(TestDriveCar);
    else if (!appears && !isShowingAdAd)
        ui->OnRewardedAdStartOfLevelInstaHides();
}

void TestDrive::HideOffer() {
    isShowingAdAd = false;
    if (GameUI* ui = GameUI::Instance) ui->OnRewardedAdStartOfLevelDisappears();
}

void TestDrive::Update() {
    if (!isShowingAdAd) return;
    const ILevelRun* level = ILevelRun::Instance;
    // Time outside the running state does not use up the offer.
    if (!level || !GameStateExtensionMethods::IsRunning(level->GetGameState())) return;
    adAdTimer += engine::Time::DeltaTime();
    if (adAdTimer > AdAdShowTime) HideOffer();
}

void TestDrive::OnAdWatched() {
    // Cleared first so that Update cannot time out an offer already accepted.
    isShowingAdAd = false;
    if (TestDriveCar == Car::None) return;
    // Must come before the restart, so that OnLevelLoaded sees a trial in progress and does not
    // count the load or make another offer.
    BeginOfferedTestDrive();
    Common::ReportUtils::TestDrive(TestDriveCar);
    if (GameUI* ui = GameUI::Instance) ui->RestartPressed();
}

void TestDrive::OnLevelEnded() {
    // A defeat keeps the car for the retry.
    const ILevelRun* level = ILevelRun::Instance;
    if (level && level->GetGameResult() == GameResult::Defeat) return;
    EndTestDrive();
}

void TestDrive::EndTestDrive() {
    // Covers a level that ends while the offer is still on screen.
    if (isShowingAdAd) HideOffer();
    IsTestDriving = false;
    TestDriveCar = Car::None;
}
