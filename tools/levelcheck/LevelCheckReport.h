#pragma once

#include <optional>
#include <string>
#include <vector>

/// What the level check found: one scripted run per campaign level.
struct LevelCheckReport {
    struct Level {
        int gon = 0;
        int index = 0;
        std::string scene;
        std::string code;
        std::string script;
        bool finished = false;  ///< the run ended in a victory
        std::string result;     ///< "Victory", "Defeat", or "Timeout" when the run never ended
        std::string failure;    ///< why it did not finish, "" when it did
        double time = 0;        ///< the race clock at the end
        double target = 0;      ///< the level table's time to beat
        int stars = 0;
        int flips = 0;  ///< flips the car completed in the run
        int coinsCollected = 0;
        int coinsInLevel = 0;         ///< the table's count
        double endX = 0;              ///< where the player's car was at the end
        double furthestProgress = 0;  ///< 0..1 along the level path
        bool allCoins = false;        ///< the run must take every coin of the table and so the third star
        bool racing = false;          ///< a race against computer drivers
        int place = 0;                ///< the player's place at the end of a race, 0 elsewhere
        /// A race's result with no pedal touched ("Defeat beaten in the race" when it loses as it must); "" elsewhere.
        std::string standingStill;

        bool BeatTarget() const { return finished && time <= target; }
        bool TookEveryCoin() const { return coinsCollected >= coinsInLevel && stars == 3; }
        /// Finished in time, and with every coin where the script book asks for it.
        /// A race is won in first place, and lost by standing still.
        bool RaceRuleHeld() const { return !racing || (place == 1 && standingStill == "Defeat beaten in the race"); }
        bool Passed() const { return BeatTarget() && (!allCoins || TookEveryCoin()) && RaceRuleHeld(); }
    };
    std::vector<Level> levels;

    int Finished() const;
    int BeatTargets() const;
    /// Every level finished and beat its target time, and the marked ones took every coin.
    bool AllPassed() const;

    std::string ToJson() const;
    /// Reads what ToJson wrote; nullopt with `error` for anything else.
    static std::optional<LevelCheckReport> FromJson(const std::string& text, std::string& error);
    /// One line per level and a closing count, for people.
    std::string ToText() const;
    /// Through a temporary file and a rename; false with `error` on failure.
    bool Write(const std::string& path, std::string& error) const;

    /// Where two reports of the same levels differ, as written (rounded): one
    /// line per differing field, e.g. "level 3: time 12.75 against 12.8".
    static std::vector<std::string> Differences(const LevelCheckReport& a, const LevelCheckReport& b);
};
