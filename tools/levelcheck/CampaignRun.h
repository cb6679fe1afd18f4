#pragma once

#include <cstdio>
#include <string>
#include <vector>

class ScriptBook;

/// The whole campaign played in one game session from a first start, as a
/// player goes through it: the first level loads by itself; each level is
/// driven with its good run, the results screen's menu button leads back to
/// the menu, and the next level in order is chosen on the level map (scrolled
/// to it, its button tapped twice) and started with the play button. A lost
/// level is replayed from the fail screen, a few times at most.
class CampaignRun {
public:
    struct Options {
        std::string resourceDir;
        std::string dataDir;  ///< a fresh persistent data folder: the run is a first start
        const ScriptBook* book = nullptr;
        int levels = -1;  ///< how many levels to play in order; -1 for all
        /// Game time at which each level's race starts in a fresh process
        /// (by global order number): the clock its script counts from.
        std::vector<double> freshStart;
        /// Between two taps of the map, as a player's; another pace starts each
        /// level at another moment of the physics steps.
        double tapSeconds = 0.5;
        std::FILE* log = nullptr;  ///< a line per step, when set
    };
    /// One go at a level; a replayed level has a row per go.
    struct Level {
        int gon = 0;
        std::string result;  ///< "Victory" or "Defeat"; "" when it never ended
        double time = 0;
        int stars = 0;
    };
    struct Result {
        std::vector<Level> levels;
        std::string failure;  ///< where the run stopped, "" when it went through
        /// The level the map marks as the one that opens the endless mode, -1 if none.
        int endlessLevel = -1;
        /// The level after whose win the menu's endless entry opened; -1 when it never did.
        int endlessOpenedAfter = -1;
    };

    static Result Run(const Options& options);
};
