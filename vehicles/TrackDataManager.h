#pragma once

#include "engine/scene/Behaviour.h"

/// The ghost drives of the levels. Only the calls the level makes exist so
/// far: recording, the ghost files and the ghost car come with the ghosts.
class TrackDataManager : public engine::Behaviour {
public:
    static TrackDataManager* Instance;

    /// Whether the last LoadGhostData found a ghost for the level.
    bool GhostDriveFound = false;

    /// Loads the level's ghost: the event's in a daily event, else the player's own best drive.
    void LoadGhostData(bool isEvent);
    /// Shows the loaded ghost when the run starts; nothing without one.
    void SpawnGhostCar();
    /// Ends any open recording without keeping it.
    void Clear();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
