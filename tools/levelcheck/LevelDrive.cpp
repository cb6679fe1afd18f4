#include "tools/levelcheck/LevelDrive.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "app/GameSession.h"
#include "app/LevelLauncher.h"
#include "core/LevelDataManager.h"
#include "core/SceneController.h"
#include "engine/input/Input.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level/LevelPath.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace {

void Hold(const DriveScript::Step& s) {
    InputController::SetGasInput(s.gas);
    InputController::SetBrakeInput(s.brake);
    InputController::SetFlipForwardInput(s.flipForward);
    InputController::SetFlipBackwardInput(s.flipBackward);
}

const char* FailName(FailReason r) {
    switch (r) {
        case FailReason::Crash:
            return "crash";
        case FailReason::TrainDefeat:
            return "beaten by the train";
        case FailReason::RaceDefeat:
            return "beaten in the race";
        default:
            return "killed by a hazard";
    }
}

}  // namespace

LevelCheckReport::Level LevelDrive::Run(int gon, const DriveScript* script, const Options& options) {
    LevelCheckReport::Level out;
    out.gon = gon;
    out.result = "Timeout";
    {
        app::GameSession::Options o;
        o.resourceDir = options.resourceDir;
        o.dataDir = options.dataDir;
        o.audio = engine::AudioOutput::None;
        // Opponents and effects draw the same numbers every check.
        o.seed = static_cast<std::uint32_t>(options.seed);
        app::GameSession session(o);
        if (session.Started()) {
            Play(session.World(), gon, script, options, out);
        } else {
            out.failure = "the game did not start: " + session.Error();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
    return out;
}

void LevelDrive::Play(engine::World& world, int gon, const DriveScript* script, const Options& options,
                      LevelCheckReport::Level& out) {
    app::LevelLauncher launcher(std::to_string(gon));
    InputController::SetHeldByScript(true);

    const double frame = engine::FrameLoop::HeadlessFrameSeconds;
    // Start-up and loading take a few seconds of frames at most.
    const long maxFrames = static_cast<long>((options.maxSeconds + 30) / frame);
    bool ready = false;
    double runTime = 0;  // seconds since the level was ready
    double nextTrace = 0;
    for (long f = 0; f < maxFrames; ++f) {
        engine::Input::BeginFrame();
        LevelController* level = LevelController::Instance;
        if (!ready && level && level->PlayerCar && SceneController::Instance &&
            SceneController::Instance->IsLevelLoaded() && level->gameState == GameState::NotStarted &&
            level->currentGlobalOrderNumber == gon) {
            ready = true;
            if (const LevelDataManager* table = LevelDataManager::Instance) {
                const LevelData* row = table->GetLevelData(gon);
                if (row) {
                    out.index = row->Index;
                    out.code = row->LevelCode;
                    out.target = row->TargetTime;
                    out.coinsInLevel = row->NumberOfCoins;
                    out.scene = std::to_string(table->GetRealIndex(row->Index));
                }
            }
            if (!script) {
                out.failure = "no script for this level";
                break;
            }
        }
        if (ready) Hold(script->At(static_cast<float>(runTime)));
        world.Tick(frame);
        if (!launcher.Update()) {
            out.failure = "the level could not be launched";
            break;
        }
        if (!ready) continue;
        runTime += frame;
        level = LevelController::Instance;
        if (!level) break;
        const CarController* car = level->PlayerCar.Get();
        if (car) {
            out.endX = car->Position().x;
            out.flips = car->NumberOfFlips();
            if (LevelPath* path = LevelPath::Instance)
                out.furthestProgress =
                    std::max<double>(out.furthestProgress, path->GetPercentageOnPath(car->Position(), true));
        }
        if (options.trace && car && runTime >= nextTrace) {
            const engine::Vector3 p = car->Position();
            std::fprintf(options.trace, "t %6.2f clock %6.2f  x %8.2f y %7.2f z %7.2f  %6.1f km/h  flips %d\n", runTime,
                         level->GameTime, p.x, p.y, p.z, car->SpeedKMH(), car->NumberOfFlips());
            nextTrace += 0.25;
        }
        if (level->gameState == GameState::GameOver) {
            out.finished = level->gameResult == GameResult::Victory;
            out.result = out.finished ? "Victory" : "Defeat";
            if (!out.finished) out.failure = FailName(level->failReason);
            break;
        }
        if (level->gameState == GameState::Running && level->GameTime > options.maxSeconds) {
            out.failure = "still running after " + std::to_string(static_cast<int>(options.maxSeconds)) + " s";
            break;
        }
    }
    if (!ready && out.failure.empty()) out.failure = "the level never became ready";
    if (const LevelController* level = LevelController::Instance) {
        out.time = level->GameTime;
        out.stars = level->StarResult;
        out.coinsCollected = level->CoinsCollected;
    }
}
