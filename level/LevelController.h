#pragma once

#include "engine/math/Vector3.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "level/GameResult.h"
#include "level/GameState.h"
#include "vehicles/FailReason.h"

class CarController;
namespace engine {
class GameObject;
}

/// The hub of a level: its state, its player car and its events. Only what
/// the start-up flow needs exists so far; the level runtime fills in the rest.
class LevelController : public engine::Behaviour {
public:
    static LevelController* Instance;

    GameState gameState = GameState::Null;
    /// Victory until the first reset; Tie while no result exists.
    GameResult gameResult = GameResult::Victory;
    /// Cause of the player's last death.
    FailReason failReason = FailReason::Crash;
    /// The registered player car.
    engine::Ref<CarController> PlayerCar;
    /// Race clock in seconds; advances only while the run is on.
    float GameTime = 0;
    /// Stars of the finished run, 0 to 3.
    int StarResult = 0;
    int CoinsCollected = 0;
    /// Coin rewards earned by back and front flips (sums of rewards, not counts).
    int BackflipsDone = 0;
    int FrontflipsDone = 0;
    /// The player car reached the goal.
    bool IsGoalReached = false;
    /// The coins a finished run credits.
    int CoinsCombined() const { return CoinsCollected + BackflipsDone + FrontflipsDone; }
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

    /// The level's speed limit in km/h (250 when unset or below 10).
    float MaxSpeed() const;
    bool IsStartBurnoutEnabled() const;
    bool ShouldUseCountdown() const;
    bool IsRacingLevel() const;
    /// The level's root object (the controller's own without a level).
    engine::GameObject* LevelTransform();

    /// Registers a spawned car: the player car or an opponent.
    void SetCar(CarController* car);
    void SetPlayerDead(FailReason reason);
    void SetNonPlayerCarDead(CarController* car);
    void SetGoalReached(CarController* car, bool isForced);
    void SetCheckointReachedForAnalytics(engine::Vector3 position);
    void OnFlipDone(bool wasBackflip, int degree);

    /// Forgets the previous level before a new one loads.
    void ResetData();
    /// Starts the level once its first car is in.
    void StartLevel(bool isEventStart);

protected:
    void Awake() override;
    void OnDestroy() override;
};
