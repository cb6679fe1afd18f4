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

    /// The match id of an event race on a level started now: "yyyyMMdd@level",
    /// the date of the event day, which turns at 07:00 local time.
    static std::string GetEventMatchId(int globalLevelNum);
    /// The same for a race started at `nowMs` (local epoch milliseconds).
    static std::string GetEventMatchId(int globalLevelNum, double nowMs);
};
