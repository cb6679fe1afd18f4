/*
 * Runs one level from loading to result: it finds the level's metadata, tracks the cars, starts
 * the run, follows checkpoints, coins and flips, and settles the rewards. StartLevel leaves the
 * level in NotStarted; a countdown or a key press then calls StartTheGame, and a goal or, outside
 * endless mode, a death leads to SetGameFinished, which pays rewards before telling its listeners.
 * Cup, event, endless, racing and ordinary levels share this path and part ways by GameManager's
 * flags and the level's metadata. Other code reaches the controller through three static Instance
 * slots, set in Awake.
 */
#include "level/LevelController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/CupDataHandlerSO.h"
#include "core/ExperienceHelpers.h"
#include "core/GameManager.h"
#include "core/IDailyEvent.h"
#include "core/IDailyTasks.h"
#include "core/IMenus.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MusicController.h"
#include "core/MyLog.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/physics/BulletHeap.h"
#include "engine/runtime/HugePageHeap.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/CameraController.h"
#include "level/Checkpoint.h"
#include "level/CustomDistanceToGround.h"
#include "level/IEndlessLives.h"
#include "level/IEndlessRun.h"
#include "level/LevelMetaData.h"
#include "level/LevelPath.h"
#include "level/MenuEnvironment.h"
#include "level/RampCreator.h"
#include "level/SkyboxManager.h"
#include "services/MyAndroid.h"
#include "vehicles/CarController.h"
#include "vehicles/CarFlips.h"
#include "vehicles/IInGameScreen.h"
#include "vehicles/InputController.h"
#include "vehicles/TrackDataManager.h"

LevelController* LevelController::Instance = nullptr;

namespace {

GameManager* Game() { return GameManager::Instance; }

// A car's world position to the bit as its transform works it out (its parent's matrix on its local
// point), without the rest of its world pose: a car the physics has just moved need not have its
// matrix made for a race's places alone.
engine::Vector3 PositionOf(const engine::Transform& t) {
    const engine::Transform* parent = t.Parent();
    return parent ? parent->TransformPoint(t.LocalPosition()) : t.LocalPosition();
}
bool IsCup() { return Game() && Game()->IsCup; }
bool IsEvent() { return Game() && Game()->IsEvent; }
bool IsEndless() { return Game() && Game()->IsEndless; }

bool SameDriver(const CarController& a, const CarController& b) {
    return a.driverData && b.driverData && a.driverData->DriverID == b.driverData->DriverID;
}

std::string ProfilePlayerName() {
    return PlayfabDataManager::Instance ? PlayfabDataManager::Instance->PlayerName()
                                        : std::string(PlayfabDataManager::DefaultPlayerName);
}

CupDataHandlerSO* Cups() { return Game() ? Game()->cupDataHandler.Get() : nullptr; }

// Writes one driver's row of the cup round being raced.
void WriteCupRow(const CarController& car, int place, const std::string& name, bool isPlayer, bool disqualified) {
    // With no current cup round, or for a car without driver data, the row is dropped without a
    // word.
    CupDataHandlerSO* cups = Cups();
    CupRoundResult* round = cups ? cups->currentCupResults.GetCurrentCupRoundResult() : nullptr;
    if (!round || !car.driverData) return;
    round->SetDriverInfo(car.driverData->DriverID, place, name, isPlayer, disqualified);
}

void RequestProfileSave() {
    if (PlayfabDataManager::Instance) PlayfabDataManager::Instance->SavePlayfabdataLocally(false);
}

}  // namespace

void LevelController::Describe(engine::Fields<LevelController>& f) {
    f("CountdownLength", &LevelController::CountdownLength);
}

void LevelController::Awake() {
    MyLog::Info("===> [LevelController] Awake");
    // The three slots name the same object: the other two let code that knows only the interface
    // reach it.
    Instance = this;
    ILevelRun::Instance = this;
    ICarLevel::Instance = this;
    raceFinishes.reserve(8);  // a race's arrivals are kept without allocating
    // The shadows setting picks the renderer's quality: the level with shadows or the plain one.
    // Without a stored choice the desktop keeps the highest level it starts at.
    if (OptionsHelper::HasSetShadowsAndroid()) SetQualityAccordingToSettingAndroid();
}

void LevelController::SetQualityAccordingToSettingAndroid() {
    SetQualityLevelHelper(OptionsHelper::UseShadowsAndroid() ? 2 : 0);
}

void LevelController::SetQualityLevelHelper(int level) {
    if (engine::QualitySettings::GetQualityLevel() != level) engine::QualitySettings::SetQualityLevel(level);
}

void LevelController::Start() { MyLog::Info("===> [LevelController] Start"); }

void LevelController::OnDestroy() {
    // Each slot is cleared only while it still names this object. If a newer controller has
    // already taken the slot in its Awake, the old one's destruction must not empty it.
    if (Instance == this) Instance = nullptr;
    if (ILevelRun::Instance == this) ILevelRun::Instance = nullptr;
    if (ICarLevel::Instance == this) ICarLevel::Instance = nullptr;
}

// ---- the level runtime's parts of the base scene ------------------------------

void LevelController::SetMenuEnvironmentActive(bool active) {
    if (MenuEnvironment::Instance) MenuEnvironment::Instance->gameObject().SetActive(active);
}

void LevelController::HideMenuEnvironment() {
    if (auto* environment = engine::World::Current().FindObjectOfType<MenuEnvironment>(true)) {
        environment->gameObject().SetActive(false);
    }
}

void LevelController::SetCameraControllerActive(bool active) {
    if (CameraController::Instance) CameraController::Instance->gameObject().SetActive(active);
}

void LevelController::ClearSkyboxSet() {
    if (SkyboxManager::Instance) SkyboxManager::Instance->isSkyboxSet = false;
}

// ---- level metadata -------------------------------------------------------

LevelMetaData* LevelController::MetaData() {
    // The result is kept until the reference goes empty, through a reset or because the object is
    // gone, so the scene is not searched on each call. With no metadata in the scene, each call
    // searches again.
    if (!metaData) metaData = engine::World::Current().FindObjectOfType<LevelMetaData>(true);
    return metaData.Get();
}

const LevelMetaData* LevelController::MetaData() const {
    if (!metaData) metaData = engine::World::Current().FindObjectOfType<LevelMetaData>(true);
    return metaData.Get();
}

float LevelController::MaxSpeed() const {
    const LevelMetaData* meta = MetaData();
    // A limit below 10, including 0, counts as no limit given and becomes 250; a limit of 10 is
    // used as it is.
    if (!meta || meta->SpeedLimit < 10) return 250.0f;
    return meta->SpeedLimit;
}

bool LevelController::IsStartBurnoutEnabled() const {
    const LevelMetaData* meta = MetaData();
    return meta && meta->UseStartBurnout;
}

bool LevelController::IsRacingLevel() const {
    const LevelMetaData* meta = MetaData();
    return meta && meta->IsRacingLevel;
}

bool LevelController::IsTrainRacing() const {
    const LevelMetaData* meta = MetaData();
    return meta && meta->IsTrainRacing;
}

bool LevelController::ShouldUseCountdown() const {
    const LevelMetaData* meta = MetaData();
    // Racing levels count down even when ShouldUseCoundown is off. Without metadata there is no
    // countdown, and Update waits for a key instead.
    return meta && (meta->IsRacingLevel || meta->ShouldUseCoundown);
}

::Theme LevelController::Theme() const {
    const LevelMetaData* meta = MetaData();
    return meta ? meta->Theme : ::Theme::Arizona;
}

engine::GameObject* LevelController::LevelTransform() {
    LevelMetaData* meta = MetaData();
    // Without metadata the controller's own object stands in, so callers can search its children
    // without a null check.
    return meta ? &meta->gameObject() : &gameObject();
}

engine::Vector3 LevelController::GetOriginalOffsetOfLevel() {
    if (const LevelMetaData* meta = engine::World::Current().FindObjectOfType<LevelMetaData>(true)) {
        offset = meta->InitialOffset;
    }
    return offset;
}

// ---- cars -----------------------------------------------------------------

void LevelController::SetCar(CarController* car) {
    if (!car) return;
    if (car->IsPlayer) {
        // Listeners are told before a new car enters the list of all cars below, so they should
        // read PlayerCar rather than that list.
        PlayerCar = car;
        OnPlayerCarSet();
    } else {
        enemyCars.emplace_back(car);
    }
    // A car set again (the endless road's new car is set on its respawn and at its start) is listed once, and a
    // new car takes the place of one gone: the list stays as long as the cars at once, through every new life.
    auto& all = allCarsIncludingPlayer;
    if (std::any_of(all.begin(), all.end(), [car](const engine::Ref<CarController>& r) { return r.Get() == car; }))
        return;
    const auto gone = std::find_if(all.begin(), all.end(), [](const engine::Ref<CarController>& r) { return !r; });
    if (gone != all.end()) {
        *gone = car;
    } else {
        all.emplace_back(car);
    }
}

float LevelController::DistanceToGoal(const CarController& car) const {
    // Without a path each distance is 0, so no car is nearer than another and comparing places
    // falls back on who has reached the goal.
    return LevelPath::Instance ? LevelPath::Instance->GetDistanceToGoal(car.transform().Position()) : 0.0f;
}

// The place is one plus the opponents that are nearer to the goal, or already in it while the
// player is not. With the player 120 from the goal and unfinished opponents at 80, 150 and 120,
// only the first counts and the place is 2: an equal distance does not push the player back.
int LevelController::PlayerPositionInRacingLevel() const {
    // The start-goal line is read once for all the cars.
    const LevelPath* path = LevelPath::Instance;
    const LevelPath::GoalLine line = path ? path->GetGoalLine() : LevelPath::GoalLine{};
    const auto distance = [&](const CarController& car) {
        return path ? LevelPath::DistanceToGoal(line, PositionOf(car.transform())) : 0.0f;
    };
    const CarController* player = PlayerCar.Get();
    const float playerDistance = player ? distance(*player) : 0.0f;
    const bool playerIn = player && player->IsGoalReached;
    int place = 1;
    for (const auto& ref : enemyCars) {
        const CarController* car = ref.Get();
        if (!car) continue;
        if (distance(*car) < playerDistance || (car->IsGoalReached && !playerIn)) ++place;
    }
    return place;
}

// Counts the cars ahead among all cars, the player included. When both cars have drivers, the
// car's own entry and dead cars are skipped; a car already in the goal counts as ahead whatever
// its distance. With one finisher, one living car nearer to the goal and one dead car, the result
// is 3.
int LevelController::GetCarPositionInRacingLevel(CarController* car) const {
    if (!car) return 1;
    const float distance = DistanceToGoal(*car);
    int place = 1;
    for (const auto& ref : allCarsIncludingPlayer) {
        const CarController* other = ref.Get();
        if (!other) continue;
        if (other->driverData && car->driverData && (SameDriver(*other, *car) || !other->IsAlive)) continue;
        if (other->IsGoalReached || DistanceToGoal(*other) < distance) ++place;
    }
    return place;
}

std::vector<float> LevelController::GetEnemyPositionsOnPath() const {
    std::vector<float> positions(enemyCars.size());
    GetEnemyPositionsOnPath(positions);
    return positions;
}

int LevelController::GetEnemyPositionsOnPath(std::span<float> out) const {
    // Values follow the order of enemyCars. A shorter span gets the first cars only, and in a
    // longer one the slots past the last car are left untouched, so callers must go by the
    // returned count.
    const std::size_t count = std::min(out.size(), enemyCars.size());
    LevelPath* path = LevelPath::Instance;
    // A few cars at a time, so that the path reads what they share once for them.
    constexpr std::size_t Batch = 8;
    std::array<engine::Vector3, Batch> points;
    std::array<float, Batch> values;
    // Missing cars are left out of points, so slots remembers where each result belongs. With cars
    // 0 and 2 present and 1 gone, points holds two entries, slots holds 0 and 2, and out[1] has
    // already been set to 0.
    std::array<std::size_t, Batch> slots;
    for (std::size_t first = 0; first < count; first += Batch) {
        std::size_t n = 0;
        for (std::size_t i = first; i < std::min(first + Batch, count); ++i) {
            const CarController* car = enemyCars[i].Get();
            if (!car || !path) {
                out[i] = 0.0f;
                continue;
            }
            points[n] = PositionOf(car->transform());
            slots[n++] = i;
        }
        if (n == 0) continue;
        path->GetPercentagesOnPath(std::span<const engine::Vector3>(points.data(), n),
                                   std::span<float>(values.data(), n));
        for (std::size_t k = 0; k < n; ++k) out[slots[k]] = values[k];
    }
    return static_cast<int>(count);
}

std::vector<std::string> LevelController::GetNamesOfPlayersNotFinished() const {
    std::vector<std::string> names;
    for (const auto& ref : enemyCars) {
        const CarController* car = ref.Get();
        if (car && car->IsAlive && !car->IsGoalReached) names.push_back(car->PlayerName);
    }
    return names;
}

void LevelController::SetPlayerCarParentStatus(bool isParented) { OnPlayerCarParentedStatusChanged(isParented); }

void LevelController::SetPlayerCarPosition(engine::Vector3 position) {
    CarController* car = PlayerCar.Get();
    if (!car) return;
    car->transform().SetPosition(position);
    // The wobbly frame is given the same position explicitly, so the two stay together whatever
    // the frame's parent.
    if (engine::GameObject* frame = car->wobblyFrame.Get()) frame->transform().SetPosition(position);
}

void LevelController::SetPlayerCarRotation(engine::Quaternion rotation) {
    CarController* car = PlayerCar.Get();
    if (!car) return;
    car->transform().SetRotation(rotation);
    if (engine::GameObject* frame = car->wobblyFrame.Get()) {
        // The frame takes the car's x and z angles but keeps a fixed y angle of 90 degrees, so a
        // turn about the vertical axis does not reach it.
        const engine::Vector3 e = rotation.EulerAngles();
        frame->transform().SetRotation(engine::Quaternion::Euler(e.x, 90, e.z));
    }
}

void LevelController::SetCarRBisKinematic(bool state) {
    CarController* car = PlayerCar.Get();
    if (!car) return;
    // Both bodies must switch together: with one held and the other still simulated, physics could
    // pull the car and its wobbly part apart.
    if (engine::Rigidbody* body = car->RB.Get()) body->isKinematic = state;
    if (engine::Rigidbody* wobbly = car->wobblyBody()) wobbly->isKinematic = state;
}

// ---- preparing and starting -------------------------------------------------

void LevelController::ResetData() {
    // A countdown left running could find the next level in NotStarted and start it too early.
    StopCountdown();
    PlayerCar.Reset();
    enemyCars.clear();
    allCarsIncludingPlayer.clear();
    IsGoalReached = false;
    GameTime = 0;
    deadEnemyCarsAmount = 0;
    qty = 0;
    CurrentAvgFPS = 0;
    GemBonusFromLevel = 0;
    CoinsCollected = 0;
    BackflipsDone = 0;
    FrontflipsDone = 0;
    gameState = GameState::Null;
    gameResult = GameResult::Tie;
    OpponentsInGoal = 0;
    raceFinishes.clear();
    PlayerFinishPlace = 0;
    FlameWheelsThrough = 0;
    if (engine::GameObject* root = currentLevelTemplate.Get()) {
        root->SetActive(false);
        engine::World::Current().Destroy(root);
    }
    currentLevelTemplate.Reset();
    metaData.Reset();
    if (IInGameScreen::Instance) IInGameScreen::Instance->SetPlayerHasPassedACheckpoint(false);
    checkpointsReached.clear();
    checkpointXs_.clear();
    hasSetTheQuality = false;
    timeSinceStart = 0;
    OnDataReset();
}

void LevelController::StartLevel(bool isEventStart) {
    IInGameScreen* ui = IInGameScreen::Instance;
    if (ui) {
        ui->SetEvent(IsEvent());
        ui->ShowLevelNameAtStart();
    }
    if (Game()) {
        Game()->CoinRewardRitualTriggeredOnlyManually = true;
        Game()->ExperienceRewardRitualTriggeredOnlyManually = true;
    }
    if (isEventStart) ResetData();
    // The order matters: activation drops the kept metadata and finds the new level's root, which
    // the next call reads for the speed limit, the burnout flag and the camera height.
    ActivateLevelTemplateFromScene();
    CalculateLevelMetaData();
    SetMusicVolume(true);
    gameState = GameState::NotStarted;
    if (IsTrainRacing()) StartRoutine(TrainRaceTextRoutine());
    if (ui) {
        ui->CheckIfRacingLevelUiVisible();
        ui->CheckIfCupLevelUiVisible();
        ui->CheckIfEndlessUiVisible();
    }
    // In an event the countdown starts here only when the daily event says its race is on; without
    // a daily event it does not start.
    if (ShouldUseCountdown() && (!IsEvent() || (IDailyEvent::Instance && IDailyEvent::Instance->GetIsRaceOn()))) {
        StartCountdown();
    }
    // Events load the ghost with true, cups and ordinary levels with false, and endless runs load
    // none.
    if (TrackDataManager* ghosts = TrackDataManager::Instance) {
        if (IsEvent()) {
            ghosts->LoadGhostData(true);
        } else if (!IsEndless()) {
            ghosts->LoadGhostData(false);
        }
    }
    // Checkpoints are gathered before listeners hear of the loaded level, so that a lookup made
    // from there finds them ready.
    RememberCheckpoints();
    OnLevelLoaded();
    if (IMenus::Instance) IMenus::Instance->ToggleSceneLights(true);
}

void LevelController::ActivateLevelTemplateFromScene() {
    metaData.Reset();
    LevelMetaData* meta = MetaData();
    currentLevelTemplate = meta ? &meta->gameObject() : nullptr;
    if (meta) offset = meta->InitialOffset;
}

void LevelController::CalculateLevelMetaData() {
    if (const LevelDataManager* levels = LevelDataManager::Instance) {
        if (const LevelData* level = levels->GetLevelData()) {
            targetTimeInLevel = level->TargetTime;
            currentScene = level->SceneNumber;
            currentGlobalOrderNumber = level->GlobalOrderNumber;
            totalCoinsInLevel = level->NumberOfCoins;
        }
    }
    if (const LevelMetaData* meta = MetaData()) {
        shouldStartWithBurnout = meta->UseStartBurnout;
        maxSpeed = meta->SpeedLimit;
    }
    if (CameraController* camera = CameraController::Instance) {
        const engine::GameObject* root = currentLevelTemplate.Get();
        const CustomDistanceToGround* custom = root ? root->GetComponent<CustomDistanceToGround>() : nullptr;
        // One level's own camera height must not carry over to the next level without one, hence
        // the reset.
        if (custom) {
            camera->minDistanceToGround = custom->DistanceToGround;
        } else {
            camera->ResetDistanceToGround();
        }
    }
}

void LevelController::SetMusicVolume(bool inGame) {
    MusicController* music = MusicController::Instance;
    if (!music) return;
    if (inGame) {
        music->SetGameVolume();
    } else {
        music->SetFullVolume();
    }
}

engine::Routine LevelController::TrainRaceTextRoutine() {
    co_await engine::WaitForSeconds{0.1f};
    if (IInGameScreen::Instance) IInGameScreen::Instance->SetTrainRaceText();
}

void LevelController::StartCountdown() {
    // One countdown at a time: a second start replaces the first, which would
    // otherwise start the run again when it ends.
    if (countdownRoutine.IsRunning()) countdownRoutine.Stop();
    if (IInGameScreen::Instance) IInGameScreen::Instance->StartCountdown(CountdownLength);
    countdownRoutine = StartRoutine(CountdownRoutine(CountdownLength));
    isCountdownOn = countdownRoutine.IsRunning();
}

engine::Routine LevelController::CountdownRoutine(float length) {
    co_await engine::WaitForSeconds{length};
    // A run that already started or ended (a death during the countdown) is not restarted.
    if (gameState == GameState::NotStarted) StartTheGame();
    isCountdownOn = false;
}

void LevelController::StopCountdown() {
    if (countdownRoutine.Scheduler() == nullptr) return;  // none ever started
    if (IInGameScreen::Instance) IInGameScreen::Instance->StopCountdown();
    countdownRoutine.Stop();
    isCountdownOn = false;
}

void LevelController::StartTheGame() {
    HasUsedCheckpoint = false;
    gameState = GameState::Running;
    // The load is over: what it made goes into huge pages, off the game thread.
    engine::HugePageHeap::Settle();
    GameFinishedTime = 0;
    // The state is already Running here, so listeners see a run under way. The ghost car comes
    // after them, and is left out of racing levels and endless runs.
    OnGameStarted();
    if (!IsRacingLevel() && !IsEndless() && TrackDataManager::Instance) TrackDataManager::Instance->SpawnGhostCar();
}

void LevelController::StartImmediately() {
    if (gameState != GameState::Running) StartTheGame();
}

void LevelController::Update() {
    const float dt = engine::Time::DeltaTime();
    // GameTime stands still once the run is over, while GameFinishedTime goes on counting after a
    // victory.
    if (gameState == GameState::GameOver && gameResult == GameResult::Victory) GameFinishedTime += dt;
    if (gameState == GameState::Running) {
        GameTime += dt;
        // A paused frame has no rate to count; it would divide by zero.
        if (dt > 0) UpdateCumulativeMovingAverageFPS(1.0f / dt);
    }
    // The load and the waiting used Bullet's kept blocks: room again for the pairs the run makes.
    if (gameState == GameState::NotStarted) engine::BulletHeap::Refill();
    // Without a countdown the run waits for the first press of gas, brake or a flip, so GameTime
    // starts with that press. With a countdown, earlier presses do not start the run here.
    if (gameState == GameState::NotStarted && !ShouldUseCountdown()) {
        if (InputController::IsGasDown() || InputController::IsBrakeDown() || InputController::IsFlipBackwardDown() ||
            InputController::IsFlipForwardDown()) {
            StartTheGame();
        }
    }
}

bool LevelController::AreRampsCreated() {
    std::vector<RampCreator*> ramps;
    LevelTransform()->GetComponentsInChildren(ramps, true);
    // A level without ramps counts as ready, as all_of is true for an empty list.
    return std::all_of(ramps.begin(), ramps.end(), [](const RampCreator* r) { return r->IsRampCreated; });
}

// Running mean without keeping the samples: each new rate moves the average by its difference
// divided by the count. After a reset, rates of 60, 30 and 30 give 60, then 60 - 30/2 = 45, then
// 45 - 15/3 = 40.
float LevelController::UpdateCumulativeMovingAverageFPS(float newFps) {
    ++qty;
    CurrentAvgFPS += (newFps - CurrentAvgFPS) / static_cast<float>(qty);
    return CurrentAvgFPS;
}

void LevelController::ResetAverageFPS() {
    qty = 0;
    CurrentAvgFPS = 0;
}

// ---- during the run --------------------------------------------------------------

void LevelController::SetCheckpointPressed() {
    // In a racing level the call changes nothing and raises no event.
    if (IsRacingLevel()) return;
    HasUsedCheckpoint = true;
    // Listeners of the first event act before those of the second, and both run while gameState
    // still has its old value.
    OnBeforeCheckpointActivated();
    OnCheckpointActivated();
    gameState = GameState::Running;
    gameResult = GameResult::Tie;
    SetMusicVolume(true);
}

void LevelController::ResumeGame() {
    // Continues a run as SetCheckpointPressed does, but raises no checkpoint events, leaves
    // HasUsedCheckpoint alone and works in racing levels too.
    gameState = GameState::Running;
    gameResult = GameResult::Tie;
    SetMusicVolume(true);
}

void LevelController::SetEndlessNewLifeActivated() { OnEndlessModeNewLifeStarted(); }

void LevelController::SetGameAborted() {
    // The data is cleared first, so listeners find no player car and no level any more.
    ResetData();
    OnGameAborted();
}

void LevelController::OnRestart() { OnGameReseted(); }

void LevelController::RememberCheckpoints() {
    std::vector<Checkpoint*> checkpoints;
    LevelTransform()->GetComponentsInChildren(checkpoints, true);
    checkpointXs_.clear();
    for (const Checkpoint* c : checkpoints) checkpointXs_.push_back(c->transform().Position().x);
    // Sorted by x, so an index counts checkpoints from low x to high, whatever their order in the
    // scene tree.
    std::stable_sort(checkpointXs_.begin(), checkpointXs_.end());
    // One place more than there are checkpoints, for the NoCheckpoint index that
    // SetCheckointReachedForAnalytics may add.
    checkpointsReached.reserve(checkpointXs_.size() + 1);
}

int LevelController::GetCheckpointIndex(engine::Vector3 position) {
    // The level's checkpoints as its load found them: a checkpoint taken walks no tree and allocates nothing.
    if (checkpointXs_.empty()) RememberCheckpoints();
    for (std::size_t i = 0; i < checkpointXs_.size(); ++i) {
        // The first checkpoint less than 10 units away in x wins; the other axes are ignored. With
        // checkpoints at 100 and 250, a position at x 108 gives index 0 and one at 110 gives
        // NoCheckpoint.
        if (std::fabs(checkpointXs_[i] - position.x) < 10) return static_cast<int>(i);
    }
    return NoCheckpoint;
}

void LevelController::SetCheckointReachedForAnalytics(engine::Vector3 position) {
    const int index = GetCheckpointIndex(position);
    if (std::find(checkpointsReached.begin(), checkpointsReached.end(), index) == checkpointsReached.end()) {
        checkpointsReached.push_back(index);
    }
}

void LevelController::SetCoinCollected() {
    CoinsCollected += 1;
    // The one-game task gets the running total, the overall task just the new coin.
    IDailyTasks::Report(DailyTaskType::CoinsCollectedOneGame, CoinsCollected);
    IDailyTasks::Report(DailyTaskType::CoinsCollectedTotal, 1);
    OnCoinCollected();
}

void LevelController::OnFlipDone(bool wasBackflip, int degree) {
    if (IInGameScreen::Instance) IInGameScreen::Instance->SetFlipText(wasBackflip, degree);
    IDailyTasks::Report(wasBackflip ? DailyTaskType::BackFlips : DailyTaskType::FrontFlips, 1);
    if (degree == 2) IDailyTasks::Report(DailyTaskType::DoubleFlips, 1);
    // Outside endless mode BackflipsDone and FrontflipsDone add up the coins earned by flips, not
    // the number of flips, which is why a coin event follows.
    if (!IsEndless()) {
        (wasBackflip ? BackflipsDone : FrontflipsDone) += CarFlips::GetCoinRewardFromFlip(degree);
        OnCoinCollected();
    }
    const LevelMetaData* meta = MetaData();
    // Endless scoring goes by the metadata's name, so a level must be named exactly Endless for
    // its flips to be scored.
    if (meta && meta->Name == "Endless" && IEndlessRun::Instance) IEndlessRun::Instance->OnFlip(wasBackflip, degree);
}

void LevelController::OnFlameWheelThrough() {
    const LevelMetaData* meta = MetaData();
    if (!meta || meta->Name != "Endless") return;
    FlameWheelsThrough += 1;
    if (IEndlessRun::Instance) IEndlessRun::Instance->OnFlameWheel();
}

// ---- the end of a run ------------------------------------------------------------

void LevelController::SetGoalReached(CarController* car, bool isForced) {
    if (!car) return;
    std::string driverName;
    // The place counts the opponents already in, and the player too when an opponent arrives
    // later. With two opponents in, the next arrival is 3rd; if the player was in as well, a
    // further opponent is 4th. OpponentsInGoal must not be raised before this line, which is why
    // the cup and racing handlers do it afterwards.
    int place = OpponentsInGoal + 1;
    if (car->IsPlayer) {
        IsGoalReached = true;
        driverName = ProfilePlayerName();
    } else {
        driverName = car->PlayerName;
        if (IsGoalReached) place += 1;
    }
    // The cup check comes first, so a cup round on a racing level keeps to the cup's rules.
    if (IsCup()) {
        DoCupStuffAtGoal(*car, place, driverName);
    } else if (IsRacingLevel()) {
        DoRacingLevelStuffAtGoal(*car, isForced, place, driverName);
    } else {
        DoNormaLevelStuffAtGoal(*car, isForced);
    }
}

void LevelController::DoCupStuffAtGoal(CarController& car, int place, const std::string& driverName) {
    if (!car.IsPlayer) OpponentsInGoal += 1;
    const CarController* player = PlayerCar.Get();
    if (!car.driverData || !player || !player->IsAlive) {
        // A player car without a driver takes no place, but its race still ends.
        if (car.IsPlayer && player && player->IsAlive && gameState != GameState::GameOver)
            SetGameFinished(GameResult::Victory);
        return;
    }
    if (car.IsPlayer) {
        WriteCupRow(car, place, driverName, true, false);
        // The player's arrival ends the round, so living opponents still on the road get places by
        // their distance now. Opponents that arrive later are not written again, which the
        // IsGoalReached test below ensures.
        CalculateAllRemainingCarPositionsForCupLevel();
        SetGameFinished(GameResult::Victory);
    } else if (!IsGoalReached) {
        WriteCupRow(car, place, driverName, false, false);
    }
}

void LevelController::CalculateAllRemainingCarPositionsForCupLevel() {
    for (const auto& ref : enemyCars) {
        CarController* car = ref.Get();
        if (!car || !car->IsAlive || car->IsGoalReached) continue;
        WriteCupRow(*car, GetCarPositionInRacingLevel(car), car->PlayerName, false, false);
    }
}

void LevelController::DoRacingLevelStuffAtGoal(CarController& car, bool isDebug, int place,
                                               const std::string& driverName) {
    if (IInGameScreen::Instance)
        IInGameScreen::Instance->OnCarCrossesFinishLine(driverName, GhostTime(), place, car.IsPlayer);
    raceFinishes.push_back({&car, place, GhostTime()});
    if (car.IsPlayer) PlayerFinishPlace = place;
    if (!car.IsPlayer) {
        OpponentsInGoal += 1;
        // The third opponent in ends the race once; later arrivals only take their places.
        if (OpponentsInGoal >= 3 && !IsGoalReached && gameState != GameState::GameOver) {
            // The run is over before the car's death reports in: the cause is set here.
            failReason = FailReason::RaceDefeat;
            SetGameFinished(GameResult::Defeat);
            if (CarController* player = PlayerCar.Get()) player->SetDead(FailReason::RaceDefeat);
        }
        return;
    }
    CheckForRecordTime(isDebug);
    if (car.IsAlive) {
        // Each opponent already in costs a star: none gives 3, one gives 2, two give 1.
        StarResult = 3 - OpponentsInGoal;
        SetGameFinished(GameResult::Victory);
    }
}

void LevelController::DoNormaLevelStuffAtGoal(CarController& car, bool isDebug) {
    if (!car.IsPlayer) return;
    CheckForRecordTime(isDebug);
    // One star for arriving, one for a time within the target and one for all coins. At 42 s
    // against a target of 45, with 8 of 10 coins, the result is 1 + 1 + 0 = 2. In a level with 0
    // coins the third star needs no collecting.
    StarResult = 1 + (GameTime <= targetTimeInLevel ? 1 : 0) + (CoinsCollected >= totalCoinsInLevel ? 1 : 0);
    SetGameFinished(GameResult::Victory);
}

CarController* LevelController::GetPlayerCar() const { return PlayerCar.Get(); }

void LevelController::CheckForRecordTime(bool isDebug) {
    const float record = LevelDataManager::Instance ? LevelDataManager::Instance->GetLevelRecordTime() : -1.0f;
    // A saved time below 1 s is no time at all.
    const bool hasRecord = record >= 1;
    const bool ghostFound = TrackDataManager::Instance && TrackDataManager::Instance->GhostDriveFound;
    WasNewRecord = false;
    ShouldSaveGhost = false;
    WasFirstCompletion = !hasRecord;
    if (!isDebug) {
        // A finish without an earlier time is a record; afterwards only a strictly shorter time
        // is, so an equal one changes nothing.
        WasNewRecord = !hasRecord || GameTime < record;
        // A lost ghost file is written again from this run, record or not.
        ShouldSaveGhost = WasNewRecord || !ghostFound;
        WasFirstDrive = record < 0 && !ghostFound;
    }
    if (IInGameScreen::Instance)
        IInGameScreen::Instance->OnRecordTimeChecked(GameTime, record, WasNewRecord, WasFirstDrive);
}

void LevelController::SetPlayerDead(FailReason reason) {
    // A death after the end must not overwrite the result. This also covers a racing defeat, where
    // the run is finished before the player's car is set dead.
    if (gameState == GameState::GameOver) return;
    IDailyTasks::Report(DailyTaskType::DieSpecificWay, 1, static_cast<int>(reason));
    StarResult = 0;
    failReason = reason;
    if (IsCup()) {
        // Dead cars fill the places from 4 downwards: with one opponent already dead, the player
        // takes place 3.
        if (const CarController* player = PlayerCar.Get())
            WriteCupRow(*player, 4 - deadEnemyCarsAmount, ProfilePlayerName(), true, true);
        CalculateAllRemainingCarPositionsForCupLevel();
        SetGameFinished(GameResult::Victory);
        return;
    }
    if (IsRacingLevel() && IInGameScreen::Instance) IInGameScreen::Instance->OnCarDied(ProfilePlayerName(), true);
    if (!IsEndless()) {
        SetGameFinished(GameResult::Defeat);
        return;
    }
    // Every death, not only the road's kill zone: a new life starts from the road ahead of this place.
    if (const CarController* player = PlayerCar.Get(); player && IEndlessLives::Instance)
        IEndlessLives::Instance->SetDeathX(player->transform().Position().x);
    // An endless death leaves the state and result as they are, since a new life may carry the run
    // on.
    if (IInGameScreen::Instance) IInGameScreen::Instance->OnEndlessModeDeath();
}

void LevelController::SetNonPlayerCarDead(CarController* car) {
    if (gameState == GameState::GameOver) return;
    // The count from before this death sets the place: the first dead opponent gets 4, the next
    // one 3.
    const int before = deadEnemyCarsAmount;
    deadEnemyCarsAmount += 1;
    if (IsCup() && car) WriteCupRow(*car, 4 - before, car->PlayerName, car->IsPlayer, true);
}

void LevelController::SetGameFinished(GameResult result) {
    // The state is set first, so that the calls below, and a death reported during them, find the
    // run over.
    gameState = GameState::GameOver;
    gameResult = result;
    if (CarController* player = PlayerCar.Get()) {
        IDailyTasks::Report(DailyTaskType::DistanceDriven, static_cast<int>(player->DistanceDrivenSinceLastCheck));
        IDailyTasks::Report(DailyTaskType::AirTimeTotal, static_cast<int>(player->AirTimeSinceLastCheck));
        // Cleared once reported, so that finishing again with the same car does not report the
        // same distance and air time twice.
        player->DistanceDrivenSinceLastCheck = 0;
        player->AirTimeSinceLastCheck = 0;
    }
    if (IsCup()) IDailyTasks::Report(DailyTaskType::CompleteCups, 1);
    if (IsCup()) {
        PlayfabDataManager* profile = PlayfabDataManager::Instance;
        if (profile) {
            float experience = ExperienceHelpers::experiencePerLevelFinish;
            const CupDataHandlerSO* cups = Cups();
            // The extra XP for winning the cup is added only after its last round, when the player
            // leads the total points.
            if (cups && cups->IsLastRoundOfCurrentCup()) {
                const std::vector<DriverInfo> standings = cups->GetDriverInfosInRoundSortedByTotalPoints();
                if (!standings.empty() && standings.front().isPlayer)
                    experience += ExperienceHelpers::experiencePerCupFirstPlace;
            }
            profile->AddXP(static_cast<int>(experience));
            profile->SetCoins(profile->Coins() + CoinsCombined());
        }
        RequestProfileSave();
    } else if (IsEvent()) {
        // An event also counts as completed when the goal was reached, even if the result is not a
        // victory.
        if (result == GameResult::Victory || IsGoalReached) {
            if (IDailyEvent::Instance) IDailyEvent::Instance->SetRaceFinished(false);
            RequestProfileSave();
            IDailyTasks::Report(DailyTaskType::CompleteEvents, 1, -1);
        }
    } else if (IsEndless()) {
        GiveEndlessRunRewards();
        RequestProfileSave();
    } else if (result == GameResult::Defeat) {
        StarResult = 0;
    } else if (result == GameResult::Victory) {
        GiveCampaignVictoryRewards();
    }
    InputController::ResetInput();
    SetMusicVolume(false);
    // Raised after the rewards, so listeners can read the final stars and the gem bonus.
    OnGameFinished();
    IDailyTasks::Save();
}

void LevelController::ReportCampaignWinDailyTasks() {
    const int level = currentGlobalOrderNumber;
    if (StarResult == 3) {
        IDailyTasks::Report(DailyTaskType::CompleteLevelThreeStars, 1);
        IDailyTasks::Report(DailyTaskType::CompleteSpecificLevelThreeStars, 1, level);
    }
    IDailyTasks::Report(DailyTaskType::CompleteLevel, 1, level);
    IDailyTasks::Report(DailyTaskType::CompleteSpecificLevel, 1, level);
    // The time is cut to whole seconds: a run of 41.9 s reports 41.
    IDailyTasks::Report(DailyTaskType::SpeedRunSpecificLevel, static_cast<int>(GameTime), level);
    if (LevelDataManager::Instance && LevelDataManager::Instance->IsBonusLevel(level))
        IDailyTasks::Report(DailyTaskType::CompleteBonusLevel, 1);
    // Beating your time needs an earlier time, so a first completion does not count.
    if (WasNewRecord && !WasFirstCompletion) IDailyTasks::Report(DailyTaskType::BeatYourTime, 1);
    if (!HasUsedCheckpoint) IDailyTasks::Report(DailyTaskType::FinishLevelWithoutDying, 1);
}

void LevelController::GiveEndlessRunRewards() {
    const IEndlessRun* run = IEndlessRun::Instance;
    if (!run) return;
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        const float xp = run->PointsFromDistanceDuringRun() * ExperienceHelpers::experiencePerEndlessLevelDistancePoint;
        // XP is rounded to the nearest whole number, whereas the score below is cut: 99.7 points
        // report as 99.
        profile->AddXP(static_cast<int>(std::nearbyint(xp)));
    }
    // The run's score, once: both points tasks count each point of a run one time.
    const int score = static_cast<int>(run->Points());
    IDailyTasks::Report(DailyTaskType::EndlessPointsOneGame, score);
    IDailyTasks::Report(DailyTaskType::EndlessPointsTotal, score);
    IDailyTasks::Save();
}

void LevelController::GiveCampaignVictoryRewards() {
    ReportCampaignWinDailyTasks();
    Common::MyAndroid::LogPassLevelCount();
    // Tells whether SetLevelFinished is needed; a repeated win with no record, coins, better stars
    // or new gem skips that call.
    bool changed = WasNewRecord || CoinsCombined() > 0;
    float experience = ExperienceHelpers::experiencePerLevelFinish;
    const LevelDataManager* levels = LevelDataManager::Instance;
    const Level* saved = levels ? levels->GetLevelDataOrNull(currentGlobalOrderNumber) : nullptr;
    const int savedStars = saved ? saved->stars : 0;
    // Only a better star count than the saved one matters. With 0 saved stars the level counts as
    // new and earns extra XP; going from 1 to 3 brings no such bonus here, though it still marks a
    // change.
    if (savedStars < StarResult) {
        if (savedStars == 0) experience += ExperienceHelpers::experiencePerLevelFinishedForTheFirstTime;
        changed = true;
    }
    // No gem is given when the level data says this level's gem is already held, so a later
    // three-star win brings neither the gem nor its XP.
    if (StarResult == 3 && levels && !levels->AlreadyHasCarClaimpLevelGem(currentGlobalOrderNumber)) {
        GemBonusFromLevel = levels->GetGemReward(currentGlobalOrderNumber);
        if (PlayfabDataManager* profile = PlayfabDataManager::Instance) {
            profile->SetGems(profile->Gems() + GemBonusFromLevel);
        }
        if (IInGameScreen::Instance) IInGameScreen::Instance->SetShowThreeStarPrizeAnimation(true);
        changed = true;
        experience += ExperienceHelpers::experiencePerLevelFinishedForTheFirstTimeWithThreeStars;
    }
    if (LocalDataManager::Instance && LocalDataManager::Instance->IsFirstStart() && Game()) {
        Game()->SetNoLongerFirstStart();
    }
    if (IInGameScreen::Instance) IInGameScreen::Instance->SetSuccessBonusAmounts(SuccessBonusCoins, SuccessBonusGems);
    if (changed && PlayfabManager::Instance) PlayfabManager::Instance->SetLevelFinished(static_cast<int>(experience));
    RequestProfileSave();
}
