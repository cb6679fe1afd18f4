#pragma once

#include <cstdio>
#include <string>

#include "tools/levelcheck/DriveScript.h"
#include "tools/levelcheck/LevelCheckReport.h"

namespace engine {
class World;
}

/// Plays one campaign level headless in a game session of its own, as a
/// player would reach it (the level launcher of the game executable),
/// holding the pedals the script says from the moment the level is ready.
class LevelDrive {
public:
    struct Options {
        std::string resourceDir;
        std::string dataDir;         ///< a fresh persistent data folder for this run
        double maxSeconds = 90;      ///< of the race clock's run, before giving up
        int seed = 1;                ///< of the game's random generator
        std::FILE* trace = nullptr;  ///< the car's state every quarter second, when set
    };

    /// The run of level `gon` (global order number). `script` may be null: the
    /// level is then reported as not finished, without being played.
    static LevelCheckReport::Level Run(int gon, const DriveScript* script, const Options& options);

private:
    static void Play(engine::World& world, int gon, const DriveScript* script, const Options& options,
                     LevelCheckReport::Level& out);
};
