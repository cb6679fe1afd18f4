#pragma once

#include <string>

/// The player's record of one daily-event race, kept in the profile under the race's match id.
struct EventData {
    /// Races started.
    int attempts = 0;
    /// Won at least once.
    bool hasWon = false;
    /// Best time in seconds; below 1 means none yet.
    float bestTime = 0;

    bool operator==(const EventData&) const = default;

    /// Today's match id of the event race on a level: "yyyyMMdd@level", local date.
    static std::string GetEventMatchId(int globalLevelNum);
};
