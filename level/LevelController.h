#pragma once

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "level/GameState.h"

/// The hub of a level: its state, its player car and its events. Only what
/// the start-up flow needs exists so far; the level runtime fills in the rest.
class LevelController : public engine::Behaviour {
public:
    static LevelController* Instance;

    GameState gameState = GameState::Null;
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

    /// Forgets the previous level before a new one loads.
    void ResetData();
    /// Starts the level once its first car is in.
    void StartLevel(bool isEventStart);

protected:
    void Awake() override;
    void OnDestroy() override;
};
