#pragma once

#include "core/GameResult.h"
#include "core/GameState.h"
#include "core/Theme.h"
#include "engine/runtime/Event.h"

namespace engine {
class GameObject;
}

/// The level being played, as the folders below the level runtime reach it:
/// the game flow resets and starts it and reads its state, the cars read its
/// limits, and both listen to its events. The level controller fills the slot
/// where it becomes the single instance and empties it when it goes.
class ILevelRun {
public:
    /// The level controller, or none.
    static inline ILevelRun* Instance = nullptr;

    virtual GameState GetGameState() const = 0;
    virtual GameResult GetGameResult() const = 0;
    /// The race clock in seconds.
    virtual float GetGameTime() const = 0;
    /// Stars of the finished run, 0 to 3.
    virtual int GetStarResult() const = 0;
    /// The player car reached the goal.
    virtual bool GetIsGoalReached() const = 0;
    /// The coins a finished run credits.
    virtual int CoinsCombined() const = 0;

    /// The level's speed limit in km/h.
    virtual float MaxSpeed() const = 0;
    virtual bool IsStartBurnoutEnabled() const = 0;
    virtual bool ShouldUseCountdown() const = 0;
    virtual ::Theme Theme() const = 0;
    /// The level's root object.
    virtual engine::GameObject* LevelTransform() = 0;

    virtual engine::Event<>& PlayerCarSetEvent() = 0;
    virtual engine::Event<>& LevelLoadedEvent() = 0;
    virtual engine::Event<>& CheckpointActivatedEvent() = 0;
    virtual engine::Event<>& GameResetedEvent() = 0;
    virtual engine::Event<>& DataResetEvent() = 0;

    /// Forgets the previous level before a new one loads.
    virtual void ResetData() = 0;
    /// Prepares the loaded level once its first car is in.
    virtual void StartLevel(bool isEventStart) = 0;

    // The level runtime's parts of the base scene, which the game flow switches
    // between the menu, the garage and a level; each call does nothing without
    // its part.
    virtual void SetMenuEnvironmentActive(bool active) = 0;
    /// Deactivates the menu environment found among all objects, active or not.
    virtual void HideMenuEnvironment() = 0;
    virtual void SetCameraControllerActive(bool active) = 0;
    /// Clears the skybox manager's flag before a level loads.
    virtual void ClearSkyboxSet() = 0;

protected:
    ~ILevelRun() = default;
};
