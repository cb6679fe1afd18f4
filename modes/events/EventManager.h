#pragma once

#include "core/IDailyEvent.h"
#include "engine/scene/Behaviour.h"

/// The daily-event manager. Only what the profile operations call exists so
/// far; the event schedule, ghosts and races come with the game modes. The
/// profile, the level and the in-game screen reach it as the daily event.
class EventManager : public engine::Behaviour, public IDailyEvent {
public:
    static EventManager* Instance;

    /// The event race is on (between its start and its finish).
    bool IsRaceOn = false;

    bool GetIsRaceOn() const override { return IsRaceOn; }
    void SetIsRaceOn(bool isRaceOn) override { IsRaceOn = isRaceOn; }
    /// Rebuilds today's event from the local clock and the profile's records.
    void OnPlayfabDataReceived() override;
    /// How often OnPlayfabDataReceived ran; lets callers see that a reload happened.
    int ReloadCount() const { return reloads_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int reloads_ = 0;
};
