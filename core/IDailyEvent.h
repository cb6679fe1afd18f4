#pragma once

#include <string>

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

    // The event's ghost. The events mode overrides these once it races
    // ghosts; until then no level has an event ghost.

    /// The compact ghost record (its JSON text) of the level with this stable index; "" for none.
    virtual std::string GetReplay(int levelIndex) const {
        (void)levelIndex;
        return {};
    }
    /// The opponent the event ghost drives for: name and country code.
    virtual std::string GetOpponentName() const { return {}; }
    virtual std::string GetOpponentFlag() const { return {}; }
    /// The event ghost's time to beat, seconds; 0 for none.
    virtual float GetOpponentTime() const { return 0; }

    /// Starts the event race of the level just loaded (counts the attempt, restarts the level).
    virtual void StartRace() { SetIsRaceOn(true); }
    /// Ends the event race: a result, or with `wasAborted` a loss without a time.
    virtual void SetRaceFinished(bool wasAborted) {
        (void)wasAborted;
        SetIsRaceOn(false);
    }
    /// Opens the main menu's events page (after leaving an event race).
    virtual void OpenEventsPage() {}
    /// The side bar marks a day of events the player has not seen yet.
    virtual bool ShouldShowNewEventMarker() const { return false; }

protected:
    ~IDailyEvent() = default;
};
