#pragma once

#include "engine/scene/Behaviour.h"

/// The daily-event manager. Only what the profile operations call exists so
/// far; the event schedule, ghosts and races come with the game modes.
class EventManager : public engine::Behaviour {
public:
    static EventManager* Instance;

    /// The event race is on (between its start and its finish).
    bool IsRaceOn = false;

    /// Rebuilds today's event from the local clock and the profile's records.
    void OnPlayfabDataReceived();
    /// How often OnPlayfabDataReceived ran; lets callers see that a reload happened.
    int ReloadCount() const { return reloads_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int reloads_ = 0;
};
