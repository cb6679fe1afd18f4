#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/FailReason.h"
#include "core/GameResult.h"
#include "core/GameState.h"
#include "core/Theme.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/RoutineHandle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "vehicles/ICarLevel.h"

class CarController;
class LevelMetaData;
namespace engine {
class GameObject;
}

/// The hub of a level: its state, race clock, player car and opponents, the
/// countdown and the start on the first input, checkpoints, places, the end
/// of a run with its stars, records and rewards, and the events through which
/// everything else follows the level. The folders below reach it as the level
/// run (core) and as the car's level (vehicles).
class LevelController : public engine::Behaviour, public ICarLevel {
public:
    static void Describe(engine::Fields<LevelController>& f);

    static LevelController* Instance;

    /// Coins and gems the results screen's advert bonus offers after a campaign win.
    static constexpr int SuccessBonusCoins = 150;
    static constexpr int SuccessBonusGems = 3;
    /// Returned by GetCheckpointIndex when no checkpoint lies at the position.
    static constexpr int NoCheckpoint = 99;

    GameState gameState = GameState::Null;
    /// Victory until the first reset; Tie while no result exists.
    GameResult gameResult = GameResult::Victory;
    /// Cause of the player's last death.
    FailReason failReason = FailReason::Crash;
    /// The registered player car.
    engine::Ref<CarController> PlayerCar;
    /// Race clock in seconds; advances only while the run is on.
    float GameTime = 0;
    /// Time since a victory; the clock ghosts and the position bar go on with.
    float GameFinishedTime = 0;
    float GhostTime() const { return GameTime + GameFinishedTime; }
    bool WasNewRecord = false;
    bool WasFirstDrive = false;
    bool WasFirstCompletion = false;
    /// The run's drive should be kept as the level's ghost: a new record, or
    /// no ghost drive on the device to race against.
    bool ShouldSaveGhost = false;
    /// The player revived at a checkpoint in this run.
    bool HasUsedCheckpoint = false;
    /// Stars of the finished run, 0 to 3.
    int StarResult = 0;
    /// Gems paid for the first three-star finish.
    int GemBonusFromLevel = 0;
    int CoinsCollected = 0;
    /// Coin rewards earned by back and front flips (sums of rewards, not counts).
    int BackflipsDone = 0;
    int FrontflipsDone = 0;
    int OpponentsInGoal = 0;
    /// Each car's arrival at the goal of a racing level, in order: its place
    /// and the race clock then.
    struct RaceFinish {
        engine::Ref<CarController> car;
        int place = 0;
        float time = 0;
    };
    std::vector<RaceFinish> raceFinishes;
    /// The player's place when it reached the goal of a racing level; 0 before.
    int PlayerFinishPlace = 0;
    /// Flame rings the car went through in an endless run.
    int FlameWheelsThrough = 0;
    /// The player car reached the goal.
    bool IsGoalReached = false;
    /// Running mean of the frame rate while the run is on.
    float CurrentAvgFPS = 0;
    /// Seconds of the countdown on levels that have one.
    float CountdownLength = 3;

    /// From the level table: coins, target time and global order number of the level.
    int totalCoinsInLevel = 0;
    float targetTimeInLevel = 0;
    int currentGlobalOrderNumber = 0;
    int currentScene = 0;

    /// The coins a finished run credits.
    int CoinsCombined() const override { return CoinsCollected + BackflipsDone + FrontflipsDone; }

    /// Raised each time a player car registers (first spawn and every revive).
    engine::Event<> OnPlayerCarSet;
    engine::Event<> OnLevelLoaded;
    engine::Event<> OnGameStarted;
    engine::Event<> OnBeforeCheckpointActivated;
    engine::Event<> OnCheckpointActivated;
    engine::Event<> OnCoinCollected;
    engine::Event<> OnGameFinished;
    engine::Event<> OnGameReseted;
    engine::Event<> OnGameAborted;
    engine::Event<> OnEndlessModeNewLifeStarted;
    engine::Event<bool> OnPlayerCarParentedStatusChanged;
    engine::Event<> OnDataReset;

    // The level run as the folders below see it.
    GameState GetGameState() const override { return gameState; }
    GameResult GetGameResult() const override { return gameResult; }
    float GetGameTime() const override { return GameTime; }
    int GetStarResult() const override { return StarResult; }
    bool GetIsGoalReached() const override { return IsGoalReached; }
    engine::Event<>& PlayerCarSetEvent() override { return OnPlayerCarSet; }
    engine::Event<>& LevelLoadedEvent() override { return OnLevelLoaded; }
    engine::Event<>& CheckpointActivatedEvent() override { return OnCheckpointActivated; }
    engine::Event<>& GameResetedEvent() override { return OnGameReseted; }
    engine::Event<>& DataResetEvent() override { return OnDataReset; }
    CarController* GetPlayerCar() const override;
    float GetGhostTime() const override { return GhostTime(); }
    float GetTargetTime() const override { return targetTimeInLevel; }
    bool GetShouldSaveGhost() const override { return ShouldSaveGhost; }
    void SetMenuEnvironmentActive(bool active) override;
    void HideMenuEnvironment() override;
    void SetCameraControllerActive(bool active) override;
    void ClearSkyboxSet() override;

    /// The loaded level's metadata, looked up and cached; null without a level.
    LevelMetaData* MetaData();
    const LevelMetaData* MetaData() const;
    /// The level's speed limit in km/h (250 when unset or below 10).
    float MaxSpeed() const override;
    bool IsStartBurnoutEnabled() const override;
    bool ShouldUseCountdown() const override;
    bool IsRacingLevel() const;
    bool IsTrainRacing() const;
    ::Theme Theme() const override;
    /// The level's root object (the controller's own without a level).
    engine::GameObject* LevelTransform() override;
    /// The player's place in a race, from 1.
    int PlayerPositionInRacingLevel() const;
    bool IsCountdownOn() const { return isCountdownOn; }
    const std::vector<engine::Ref<CarController>>& EnemyCars() const { return enemyCars; }
    const std::vector<engine::Ref<CarController>>& AllCarsIncludingPlayer() const { return allCarsIncludingPlayer; }
    const std::vector<int>& CheckpointsReached() const { return checkpointsReached; }

    /// Registers a spawned car: the player car or an opponent.
    void SetCar(CarController* car) override;
    void SetPlayerDead(FailReason reason) override;
    void SetNonPlayerCarDead(CarController* car) override;
    void SetGoalReached(CarController* car, bool isForced) override;
    void SetGameFinished(GameResult result);
    /// Experience and the points tasks of a finished endless run.
    void GiveEndlessRunRewards();
    void CheckForRecordTime(bool isDebug);
    void SetCheckointReachedForAnalytics(engine::Vector3 position) override;
    int GetCheckpointIndex(engine::Vector3 position);
    void SetCoinCollected();
    void OnFlipDone(bool wasBackflip, int degree) override;
    void OnFlameWheelThrough();

    /// Forgets the previous level before a new one loads.
    void ResetData() override;
    /// The stored shadows setting: quality 2 (with shadows) when on, 0 when off.
    void SetQualityAccordingToSettingAndroid();
    /// Selects a renderer quality level when it differs from the current one.
    void SetQualityLevelHelper(int level);
    /// Prepares the loaded level once its first car is in.
    void StartLevel(bool isEventStart) override;
    /// Leaves the level without a result (menu, garage, next level).
    void SetGameAborted();
    /// The restart button: raised before the level loads again.
    void OnRestart();
    void StartImmediately();
    /// Revives at the last checkpoint; ignored on racing levels.
    void SetCheckpointPressed();
    void ResumeGame();
    void SetEndlessNewLifeActivated();
    void SetPlayerCarParentStatus(bool isParented);
    void SetPlayerCarPosition(engine::Vector3 position);
    void SetPlayerCarRotation(engine::Quaternion rotation);
    void SetCarRBisKinematic(bool state);
    engine::Vector3 GetOriginalOffsetOfLevel();
    std::vector<float> GetEnemyPositionsOnPath() const;
    /// The same into `out`, up to its size, without allocating; how many were written.
    int GetEnemyPositionsOnPath(std::span<float> out) const;
    int GetCarPositionInRacingLevel(CarController* car) const;
    std::vector<std::string> GetNamesOfPlayersNotFinished() const;
    int GetTotalCoinsInLevel() const { return totalCoinsInLevel; }
    int GetCurrentLevelGlobalOrderNumber() const { return currentGlobalOrderNumber; }
    float GetCurrentLevelRequiredTimeForStar() const { return targetTimeInLevel; }
    /// Every ramp builder of the level has built its mesh (true without ramps).
    bool AreRampsCreated();
    float UpdateCumulativeMovingAverageFPS(float newFps);
    void ResetAverageFPS();
    void OnBakeLevelDataClicked() {}
    void GiveCoinReward() {}

    void StartCountdown();
    void StopCountdown();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartTheGame();
    void ActivateLevelTemplateFromScene();
    void CalculateLevelMetaData();
    void SetMusicVolume(bool inGame);
    engine::Routine CountdownRoutine(float length);
    engine::Routine TrainRaceTextRoutine();
    void DoCupStuffAtGoal(CarController& car, int place, const std::string& driverName);
    void DoRacingLevelStuffAtGoal(CarController& car, bool isDebug, int place, const std::string& driverName);
    void DoNormaLevelStuffAtGoal(CarController& car, bool isDebug);
    void CalculateAllRemainingCarPositionsForCupLevel();
    void GiveCampaignVictoryRewards();
    /// The daily-task reports of a won campaign level.
    void ReportCampaignWinDailyTasks();
    float DistanceToGoal(const CarController& car) const;

    std::vector<engine::Ref<CarController>> enemyCars;
    std::vector<engine::Ref<CarController>> allCarsIncludingPlayer;
    engine::Ref<engine::GameObject> currentLevelTemplate;
    /// Looked up once and kept, also by the const reader, until its object goes.
    mutable engine::Ref<LevelMetaData> metaData;
    int deadEnemyCarsAmount = 0;
    bool shouldStartWithBurnout = false;
    float maxSpeed = 0;
    std::vector<int> checkpointsReached;
    /// The x of each checkpoint of the level, in order, taken at its load.
    std::vector<float> checkpointXs_;
    void RememberCheckpoints();
    engine::Vector3 offset = engine::Vector3::zero();
    int qty = 0;
    bool isCountdownOn = false;
    engine::RoutineHandle countdownRoutine;
    bool hasSetTheQuality = false;
    float timeSinceStart = 0;
};
