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
