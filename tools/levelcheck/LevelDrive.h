#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "tools/levelcheck/LevelCheckReport.h"

namespace engine {
class World;
}

/// Plays one campaign level headless through the game's own command-line run
/// (`--headless --level GON --input SCRIPT`, a frame at a time), so that a
/// script means here exactly what it means to the game: the same clock (game
/// time since the start), the same first frame, the same level launcher.
class LevelDrive {
public:
    struct Options {
        std::string resourceDir;
        std::string dataDir;         ///< a fresh persistent data folder for this run
        double maxSeconds = 90;      ///< of the race clock's run, before giving up
        int seed = 1;                ///< of the game's random generator
        std::FILE* trace = nullptr;  ///< the car's state every quarter second, when set
        /// After a victory, game seconds more to watch where the car goes.
        double afterVictorySeconds = 0;
        /// Leave the data folder (and the drive the run saved there) to the caller.
        bool keepDataDir = false;
        /// Called after every frame once the level is ready, with the running world.
        std::function<void(engine::World&)> onFrame;
        /// Called before every frame, from the first (benchmarks time the frames between the two).
        std::function<void()> beforeFrame;
    };

    /// What a run saw beside its report line (not written to reports).
    struct Watch {
        double lowestY = 1e9;              ///< the player car's lowest height while the race ran
        double lowestYAfterVictory = 1e9;  ///< ... in the seconds watched after a victory
        double goalY = 0;                  ///< the goal's height
        double readyTime = -1;             ///< game time when the level was ready to start
        double startTime = -1;             ///< game time after the first frame the race ran
        int deaths = 0;                    ///< deaths of the player's car
        bool started = false;              ///< the race ever ran
        bool curved = false;               ///< the level's path bends
        bool landedAfterFlip = false;      ///< alive on its wheels again after a counted flip
    };

    /// The run of level `gon` (global order number) with the input script
    /// `script` (InputScript's syntax); null: the level is reported as not
    /// finished, without being played.
    static LevelCheckReport::Level Run(int gon, const std::string* script, const Options& options,
                                       Watch* watch = nullptr);
};
