/*
 * Steps a headless game frame by frame through one level and reads the outcome from the game's own
 * objects. Run first waits until the requested level is ready, then samples the car after each
 * frame until the game is over, a limit is reached or the watching time after a victory has
 * passed. The report line and the Watch are filled side by side in that loop. The runner lives in
 * an inner block, so it is gone before the data folder is deleted.
 */
#include "tools/levelcheck/LevelDrive.h"

#include <algorithm>
#include <filesystem>

#include "app/GameOptions.h"
#include "app/GameRunner.h"
#include "core/LevelDataManager.h"
#include "core/SceneController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "level/Goal.h"
#include "level/LevelController.h"
#include "level/LevelPath.h"
#include "vehicles/CarController.h"

namespace {

// The race wording matters: LevelCheckReport's RaceRuleHeld looks for "Defeat beaten in the race",
// which contains this phrase.
const char* FailName(FailReason r) {
    switch (r) {
        case FailReason::Crash:
            return "crash";
        case FailReason::TrainDefeat:
            return "beaten by the train";
        case FailReason::RaceDefeat:
            return "beaten in the race";
        case FailReason::KillZoned:
            return "fell off the level";
        default:
            return "killed by a hazard";
    }
}

}  // namespace

LevelCheckReport::Level LevelDrive::Run(int gon, const std::string* script, const Options& options, Watch* watch) {
    LevelCheckReport::Level out;
    out.gon = gon;
    // Stands until the game-over branch replaces it, so every earlier way out of the loop reports
    // a timeout.
    out.result = "Timeout";
    Watch seen;
    {
        app::GameOptions o;
        o.headless = true;
        o.resourceDir = options.resourceDir;
        o.dataDir = options.dataDir;
        // Opponents and effects draw the same numbers every check.
        o.seed = static_cast<std::uint32_t>(options.seed);
        o.level = std::to_string(gon);
        if (script) o.input = *script;
        app::GameRunner runner(o);
        const int status = runner.Begin();
        bool ready = false;
        // Game time of the victory; negative means none yet, and the loop uses that as its switch
        // between playing and watching.
        double victoryAt = -1;
        const CarController* lastCar = nullptr;
        bool lastAlive = true;
        // Start-up and loading take a few seconds of frames at most.
        const long maxFrames = static_cast<long>((options.maxSeconds + options.afterVictorySeconds + 30) * 60);
        // The frame cap counts loading too and ends runs whose race clock never moves. With the
        // default options it is (90 + 0 + 30) * 60 = 7200 frames.
        for (long f = 0; status == 0 && f < maxFrames; ++f) {
            if (options.beforeFrame) options.beforeFrame();
            if (!runner.Frame()) {
                out.failure = "the level could not be launched";
                break;
            }
            LevelController* level = LevelController::Instance;
            // The order number must match as well, so that another level being up is not measured
            // in place of the requested one. Once set, ready stays set and this block does not run
            // again.
            if (!ready && level && level->PlayerCar && SceneController::Instance &&
                SceneController::Instance->IsLevelLoaded() && level->gameState != GameState::Null &&
                level->currentGlobalOrderNumber == gon) {
                ready = true;
                seen.readyTime = engine::Time::GameTime();
                if (options.trace) std::fprintf(options.trace, "ready at game time %.4f\n", seen.readyTime);
                if (const LevelDataManager* table = LevelDataManager::Instance) {
                    if (const LevelData* row = table->GetLevelData(gon)) {
                        out.index = row->Index;
                        out.code = row->LevelCode;
                        out.target = row->TargetTime;
                        out.coinsInLevel = row->NumberOfCoins;
                        out.scene = std::to_string(table->GetRealIndex(row->Index));
                        out.racing = row->IsRacingLevel;
                    }
                }
                if (const Goal* goal = runner.Session()->World().FindObjectOfType<Goal>())
                    seen.goalY = goal->transform().Position().y;
                // Tested only after the table row is copied, so a level without a script still
                // reports its index, code, scene and target.
                if (!script) {
                    out.failure = "no script for this level";
                    break;
                }
            }
            if (!ready) continue;
            if (!level) break;
            if (options.onFrame) options.onFrame(runner.Session()->World());
            // Must come before started is set on the next line; that way only the first running
            // frame records the start time.
            if (level->gameState == GameState::Running && !seen.started) seen.startTime = engine::Time::GameTime();
            if (level->gameState == GameState::Running) seen.started = true;
            if (LevelPath* path = LevelPath::Instance) seen.curved = path->IsCurvedLevel();
            const CarController* car = level->PlayerCar.Get();
            if (car) {
                // A replaced car starts out as alive, so deaths are counted on the change from
                // alive to dead: a wreck lying there for many frames counts once, and the next
                // car's death counts again.
                if (car != lastCar) lastAlive = true;
                if (lastAlive && !car->IsAlive) ++seen.deaths;
                lastCar = car;
                lastAlive = car->IsAlive;
                const double y = car->Position().y;
                if (car->IsAlive && car->NumberOfFlips() > 0 && car->IsAnyWheelOnGround()) seen.landedAfterFlip = true;
                // Heights after a victory are kept apart, so a car that drops off beyond the goal
                // does not lower the figure for the race itself.
                if (victoryAt >= 0) {
                    seen.lowestYAfterVictory = std::min(seen.lowestYAfterVictory, y);
                } else if (level->gameState == GameState::Running) {
                    seen.lowestY = std::min(seen.lowestY, y);
                }
                // Position, flips and progress freeze once a victory is noted. The victory frame
                // itself still counts, because victoryAt is set further down. Progress keeps its
                // maximum, so rolling back does not reduce it.
                if (victoryAt < 0) {
                    out.endX = car->Position().x;
                    out.flips = car->NumberOfFlips();
                    if (LevelPath* path = LevelPath::Instance)
                        out.furthestProgress =
                            std::max<double>(out.furthestProgress, path->GetPercentageOnPath(car->Position(), true));
                }
            }
            const double now = engine::Time::GameTime();
            // Every 15th frame is a quarter second at 60 frames a second.
            if (options.trace && car && f % 15 == 0) {
                const engine::Vector3 p = car->Position();
                std::fprintf(options.trace, "t %6.2f clock %6.2f  x %8.2f y %7.2f z %7.2f  %6.1f km/h  flips %d\n", now,
                             level->GameTime, p.x, p.y, p.z, car->SpeedKMH(), car->NumberOfFlips());
            }
            // The result was taken on the victory frame; skipping the rest keeps it from being
            // overwritten while the car is watched.
            if (victoryAt >= 0) {
                if (now - victoryAt >= options.afterVictorySeconds) break;
                continue;
            }
            if (level->gameState == GameState::GameOver) {
                out.finished = level->gameResult == GameResult::Victory;
                out.result = out.finished ? "Victory" : "Defeat";
                out.time = level->GameTime;
                out.stars = level->StarResult;
                out.coinsCollected = level->CoinsCollected;
                // A finishing place of 0 or less means none was recorded, and the current position
                // in the race is used.
                if (level->IsRacingLevel())
                    out.place =
                        level->PlayerFinishPlace > 0 ? level->PlayerFinishPlace : level->PlayerPositionInRacingLevel();
                if (!out.finished) {
                    // A race lost at the goal keeps the reason of an earlier death (a crash by default).
                    out.failure = level->OpponentsInGoal >= 3 && level->failReason == FailReason::Crash
                                      ? "beaten in the race or a crash"
                                      : FailName(level->failReason);
                    // A defeat ends the run at once; the extra watching time applies to victories
                    // only.
                    break;
                }
                if (options.afterVictorySeconds <= 0) break;
                victoryAt = now;
                continue;
            }
            // Measured on the race clock, so time spent loading or waiting for the start does not
            // use up the limit.
            if (level->gameState == GameState::Running && level->GameTime > options.maxSeconds) {
                out.failure = "still running after " + std::to_string(static_cast<int>(options.maxSeconds)) + " s";
                out.time = level->GameTime;
                break;
            }
        }
        if (status != 0) out.failure = "the game did not start";
        // Fills in a reason only if none is set, so a failed start or launch keeps its more exact
        // message.
        if (!ready && out.failure.empty()) out.failure = "the level never became ready";
    }
    std::error_code ec;
    // With an error code passed, a failed delete does not throw, and the run's result is returned
    // all the same.
    if (!options.keepDataDir) std::filesystem::remove_all(options.dataDir, ec);
    if (watch) *watch = seen;
    return out;
}
