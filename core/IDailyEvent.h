#pragma once

/// Today's daily event as the profile, the level and the in-game screen reach
/// it. The event manager fills the slot while it lives.
class IDailyEvent {
public:
    /// The event manager, or none.
    static inline IDailyEvent* Instance = nullptr;

    /// The event race is on (between its start and its finish).
    virtual bool GetIsRaceOn() const = 0;
    virtual void SetIsRaceOn(bool isRaceOn) = 0;
    /// Rebuilds today's event from the local clock and the profile's records.
    virtual void OnPlayfabDataReceived() = 0;

protected:
    ~IDailyEvent() = default;
};
