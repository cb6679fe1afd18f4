// The endless road once it runs: a stand-in car drives it at 40 m/s (a minute
// of warm-up first), and each benchmark times one thing of that run: a
// frame of the endless level, one piece laid (with the piece it reuses put
// back first), and a frame in which sixty fallen pieces are laid again.
// Reported per iteration: the time and the allocations, which are none.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameSession.h"
#include "app/LevelLauncher.h"
#include "core/GameLayers.h"
#include "core/PlayfabDataManager.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/HugePageHeap.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LoadSceneMode.h"
#include "engine/scene/World.h"
#include "level/CarSpot.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessChallengeUiHandler.h"
#include "modes/endless/EndlessGasManager.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPlank.h"
#include "modes/endless/EndlessPointManager.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/ReviveDialog2.h"
#include "modes/endless/SpecialLevelPartsHandler.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestSession.h"
#include "ui/GameUI.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace {

constexpr double Frame = 1.0 / 60;
constexpr int WarmUpFrames = 3600;

struct EndlessRun {
    EndlessRun() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        level = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        level->ResetData();
        world->Scenes().LoadScene("EndlessLevel", engine::LoadSceneMode::Additive);
        if (CarSpot* spot = world->FindObjectOfType<CarSpot>(true)) spot->SetEnabled(false);
        if (EndlessGasManager* gas = EndlessGasManager::Instance) gas->SetEnabled(false);
        road = EndlessRoadCreator::Instance;
        world->Tick(Frame);
        engine::GameObject* o = engine::GameObject::Create("StandIn");
        o->SetActive(false);
        car = o->AddComponent<CarController>();
        car->IsPlayer = true;
        level->SetCar(car);
        for (int i = 0; i < WarmUpFrames; ++i) Drive();
    }
    /// One frame with the car `speed` / 60 units further along the road.
    void Drive(float speed = 40) {
        const float x = car->transform().Position().x + speed * static_cast<float>(Frame);
        float y = road->Planner().lastRoadPiecePoint.y;
        for (std::size_t i = 0; i < road->roadPieces.Size(); ++i) {
            const engine::Transform* piece = road->roadPieces[i].Piece.Get();
            if (piece && piece->Position().x >= x) {
                y = piece->Position().y;
                break;
            }
        }
        car->transform().SetPosition({x, y + 1, 0});
        world->Tick(Frame);
    }

    app::GameSession session{test_support::TestSession{.physics = true, .seed = 2024}};
    engine::World* world = &session.World();
    LevelController* level = nullptr;
    EndlessRoadCreator* road = nullptr;
    CarController* car = nullptr;
};

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_iteration"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// An ordinary frame: the road hands off and recycles what the car leaves, the
// stretches collapse, the supports, rings, box, cameras and backdrop follow.
void BM_EndlessFrame(benchmark::State& state) {
    EndlessRun run;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = test_support::AllocationCount().load();
        const auto start = std::chrono::steady_clock::now();
        run.Drive();
        state.SetIterationTime(Since(start));
        allocations += test_support::AllocationCount().load() - before;
    }
    Report(state, allocations);
}
BENCHMARK(BM_EndlessFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(6000);

// One piece laid at the head of the road from the idle pool; between lays
// the car drives on for ten frames, about as far as a piece reaches.
void BM_EndlessLay(benchmark::State& state) {
    EndlessRun run;
    long long allocations = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) run.Drive();
        run.road->RecycleOldest();
        const long long before = test_support::AllocationCount().load();
        const auto start = std::chrono::steady_clock::now();
        run.road->SetRoadPiece();
        state.SetIterationTime(Since(start));
        allocations += test_support::AllocationCount().load() - before;
    }
    Report(state, allocations);
}
BENCHMARK(BM_EndlessLay)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

// A frame in which sixty pieces behind the car end their fall together (as
// when a long stretch is ordered down): each goes back to the idle pool and
// is laid again at the head of the road. Before it the car sprints 800 units
// in two seconds, leaving sixty pieces and more to the falling lists; after
// it the run goes on for five seconds.
void BM_EndlessFrameWith60Recycles(benchmark::State& state) {
    EndlessRun run;
    long long allocations = 0;
    long long lays = 0;
    for (auto _ : state) {
        for (int i = 0; i < 120; ++i) run.Drive(400);
        int ended = 0;
        for (auto& falling : run.road->droppingRoadPieces)
            for (auto& piece : falling)
                if (ended < 60 && piece.plank && !piece.plank->fullyDropped) {
                    piece.plank->DropEnded();
                    ++ended;
                }
        const long long laid = run.road->GetStats().lays;
        const long long before = test_support::AllocationCount().load();
        const auto start = std::chrono::steady_clock::now();
        run.world->Tick(Frame);
        state.SetIterationTime(Since(start));
        allocations += test_support::AllocationCount().load() - before;
        lays += run.road->GetStats().lays - laid;
        for (int i = 0; i < 300; ++i) run.Drive();
    }
    Report(state, allocations);
    state.counters["lays_in_the_frame"] = static_cast<double>(lays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EndlessFrameWith60Recycles)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

// ---- the whole game in the endless run ----------------------------------------------

/// Resident memory of this process, in kilobytes.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// The game started as the player starts it and the endless level reached as
/// `--level EndlessLevel` reaches it (the level button, then the garage's
/// play), seeded. Its car is held to the road's surface at 40 m/s with the gas
/// down, so the missions time their tricks, the HUD counts, the score grows
/// and the hand-made pieces come, with the biome changes when asked for; the
/// fuel is off.
/// Every two minutes the car dies and the revive dialog gives it a new life
/// (adverts first, then gems).
struct EndlessGame {
    static constexpr int NewLifeEvery = 7200;

    /// `biomes`: the cinematic pieces and their biome changes come on the road too, as the level ships;
    /// without them the generated road alone.
    explicit EndlessGame(bool biomes = false) {
        // A block Bullet has to take from the heap counts (and is traced) as any other allocation.
        engine::BulletHeap::SetMissHook(&test_support::CountAllocation);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        dialogs_.reserve(4);
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-endless-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : std::string();
        app::GameSession::Options options;
        options.audio = std::nullopt;
        options.dataDir = folder;
        options.seed = 1;
        session = std::make_unique<app::GameSession>(options);
        app::LevelLauncher launcher("EndlessLevel");
        for (int i = 0; i < 1200 && session->Started() && !launcher.Done(); ++i) {
            session->World().Tick(Frame);
            if (!launcher.Update()) break;
        }
        for (int i = 0; i < 600 && !(LevelController::Instance && LevelController::Instance->PlayerCar); ++i)
            session->World().Tick(Frame);
        ok = LevelController::Instance && LevelController::Instance->PlayerCar && EndlessRoadCreator::Instance;
        if (!ok) return;
        if (EndlessGasManager* gas = EndlessGasManager::Instance) gas->SetEnabled(false);
        if (SpecialLevelPartsHandler* parts = SpecialLevelPartsHandler::Instance) parts->placeCinematics = biomes;
        if (PlayfabDataManager::Instance) PlayfabDataManager::Instance->SetGems(100000);
        InputController::SetHeldByScript(true);
        InputController::SetGasInput(true);
        // What the start will ask of the heap's own thread, done here: a run is over within that time.
        engine::HugePageHeap::SettleNow();
    }
    ~EndlessGame() {
        InputController::SetGasInput(false);
        InputController::SetHeldByScript(false);
        session.reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    /// The surface the car is over at x: the road's, a hand-made piece's or a special part's, whichever
    /// collider of the Platform layer is first below it. Over a gap (between two stretches, or in a
    /// hand-made piece) the first surface beyond it: a car kept at its own height there would climb into the
    /// sky a frame at a time, and one taken to the next laid road piece's height would drop far below a
    /// hand-made piece, or below the restarted road after a biome change (the laid list no longer holds
    /// it), and meet the death box.
    static float SurfaceAt(float x, float from) {
        constexpr int kPlatform = 1 << GameLayers::Platform;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast({x, from + 60, 0}, engine::Vector3::down(), hit, 200, kPlatform))
            return hit.point.y;
        // Just after a biome change the piece under the car has been moved back near the origin since the
        // last physics step: the physics is told first.
        engine::Physics::SyncTransforms();
        if (engine::Physics::Raycast({x, from + 60, 0}, engine::Vector3::down(), hit, 200, kPlatform))
            return hit.point.y;
        for (float ahead = GapProbeStep; ahead <= GapProbeReach; ahead += GapProbeStep)
            if (engine::Physics::Raycast({x + ahead, from + 100, 0}, engine::Vector3::down(), hit, 300, kPlatform))
                return hit.point.y;
        const EndlessRoadCreator* road = EndlessRoadCreator::Instance;
        if (!road) return from;
        for (std::size_t i = 0; i < road->roadPieces.Size(); ++i) {
            const engine::Transform* piece = road->roadPieces[i].Piece.Get();
            if (piece && piece->Position().x >= x) return piece->Position().y;
        }
        return road->Planner().lastRoadPiecePoint.y;
    }
    /// How far ahead, and in which steps, a car over a gap looks for the surface beyond it.
    static constexpr float GapProbeStep = 2;
    static constexpr float GapProbeReach = 120;

    /// One frame: the car on at 40 m/s (unless it is held for its new life or dead), a death every two minutes and
    /// the revive taken as soon as its dialog is up (after any death). Whether the frame belongs to a death and new
    /// life.
    bool Step() {
        ++frame;
        LevelController* level = LevelController::Instance;
        CarController* car = level ? level->PlayerCar.Get() : nullptr;
        engine::Rigidbody* body = car ? car->RB.Get() : nullptr;
        bool lifeEvent = dying;
        if (car && car->IsAlive && body && !body->isKinematic) {
            const engine::Vector3 at = car->transform().Position();
            const float x = at.x + 40 * static_cast<float>(Frame);
            level->SetPlayerCarPosition({x, SurfaceAt(x, at.y) + 1.2f, 0});
            level->SetPlayerCarRotation(engine::Quaternion::Euler(0, 90, 0));
            body->SetVelocity({40, 0, 0});
            body->SetAngularVelocity(engine::Vector3::zero());
            if (frame % NewLifeEvery == 0) {
                EndlessNewLife::NewLife();
                dying = true;
                lifeEvent = true;
            }
        }
        // Whatever killed the car (the two minutes, or a gap it met), the revive offer is taken.
        if (dying || (car && !car->IsAlive)) {
            lifeEvent = true;
            std::vector<Common::ReviveDialog2*>& dialogs = dialogs_;
            dialogs.clear();
            session->World().FindObjectsOfType(dialogs, false);
            if (!dialogs.empty()) {
                Common::ReviveDialog2* d = dialogs.front();
                const GameUI* ui = GameUI::Instance;
                if (ui && ui->m_DataForEveryLevel.usedVideoCount < Common::ReviveDialog2::kMaxVideoRevives) {
                    d->Btn_FreeRevive();
                } else {
                    d->Btn_GemRevive();
                }
                dying = false;
                newLives += 1;
            }
        }
        session->World().Tick(Frame);
        // The teleport of a biome change happens within the frame: that frame is the change's.
        const int biomeChanges =
            SpecialLevelPartsHandler::Instance ? SpecialLevelPartsHandler::Instance->biomeChanges : 0;
        const bool biomeEvent = biomeChanges != lastBiomeChanges;
        lastBiomeChanges = biomeChanges;
        // A death within the frame (a gap met, the death box) opens the revive offer in it: that frame
        // belongs to the death too.
        const CarController* after = LevelController::Instance ? LevelController::Instance->PlayerCar.Get() : nullptr;
        if (after != car || (after && !after->IsAlive)) lifeEvent = true;
        return lifeEvent || biomeEvent || (body && body->isKinematic);
    }

    std::string folder;
    std::unique_ptr<app::GameSession> session;
    bool ok = false;
    bool dying = false;
    long long frame = 0;
    int newLives = 0;
    int lastBiomeChanges = 0;
    /// The revive offers found in a frame: kept, so that looking for them counts no allocation of the game's.
    std::vector<Common::ReviveDialog2*> dialogs_;
};

// A frame of the endless level in the whole game, missions and HUD on, a minute in.
void BM_EndlessGameFrame(benchmark::State& state) {
    EndlessGame game;
    if (!game.ok) {
        state.SkipWithError("the endless level was not reached");
        return;
    }
    for (int i = 0; i < WarmUpFrames; ++i) game.Step();
    // SIDESTUNT_TRACE_ALLOCATIONS=1 prints the call stack of each allocation in these frames.
    const bool trace = std::getenv("SIDESTUNT_TRACE_ALLOCATIONS") != nullptr;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = test_support::AllocationCount().load();
        const auto start = std::chrono::steady_clock::now();
        test_support::TraceAllocations() = trace;
        game.Step();
        test_support::TraceAllocations() = false;
        state.SetIterationTime(Since(start));
        allocations += test_support::AllocationCount().load() - before;
    }
    Report(state, allocations);
}
BENCHMARK(BM_EndlessGameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Twenty minutes of the endless run (72,000 frames), the first minute a
// warm-up: the allocations of ordinary frames and of the frames of a new life
// or a biome change apart, the longest frame and the resident growth. Arg 0:
// the generated road alone; arg 1: with the cinematic pieces and biome
// changes, as the level ships.
void BM_EndlessSoakTwentyMinutes(benchmark::State& state) {
    for (auto _ : state) {
        EndlessGame game(state.range(0) != 0);
        if (!game.ok) {
            state.SkipWithError("the endless level was not reached");
            return;
        }
        constexpr int kFrames = 72000;
        long long ordinaryAllocs = 0, ordinaryFrames = 0, eventAllocs = 0, eventFrames = 0;
        long residentWarm = 0;
        double longest = 0, total = 0;
        // SIDESTUNT_TRACE_ALLOCATIONS=1 prints the call stack of each allocation after the warm-up.
        const bool trace = std::getenv("SIDESTUNT_TRACE_ALLOCATIONS") != nullptr;
        for (int f = 1; f <= kFrames; ++f) {
            if (f == WarmUpFrames) residentWarm = ResidentKb();
            const long long before = test_support::AllocationCount().load();
            const auto start = std::chrono::steady_clock::now();
            test_support::TraceAllocations() = trace && f > WarmUpFrames;
            const bool event = game.Step();
            test_support::TraceAllocations() = false;
            const double took = Since(start);
            const long long allocs = test_support::AllocationCount().load() - before;
            if (trace && allocs > 0 && f > WarmUpFrames)
                std::fprintf(stderr, "==== frame %d %s\n", f, event ? "event" : "ordinary");
            if (f <= WarmUpFrames) continue;
            longest = std::max(longest, took);
            total += took;
            if (event) {
                eventAllocs += allocs;
                eventFrames += allocs > 0;
            } else {
                ordinaryAllocs += allocs;
                ordinaryFrames += allocs > 0;
            }
        }
        state.SetIterationTime(total);
        const EndlessRoadCreator* road = EndlessRoadCreator::Instance;
        const SpecialLevelPartsHandler* parts = SpecialLevelPartsHandler::Instance;
        state.counters["ordinary_allocating_frames"] = static_cast<double>(ordinaryFrames);
        state.counters["ordinary_allocations"] = static_cast<double>(ordinaryAllocs);
        state.counters["event_allocating_frames"] = static_cast<double>(eventFrames);
        state.counters["event_allocations"] = static_cast<double>(eventAllocs);
        state.counters["resident_growth_kb"] = static_cast<double>(ResidentKb() - residentWarm);
        state.counters["longest_frame_ms"] = longest * 1000;
        state.counters["mean_frame_us"] = total / (kFrames - WarmUpFrames) * 1e6;
        state.counters["new_lives"] = game.newLives;
        state.counters["biome_changes"] = parts ? parts->biomeChanges : 0;
        state.counters["specials_placed"] = parts ? parts->specialsPlaced : 0;
        state.counters["pieces_made"] = parts ? parts->PiecesMade() : 0;
        state.counters["road_pieces"] = road ? road->GetStats().piecesCreated : 0;
        // Pieces laid at once for a car near the end of the road: from the idle pool (after a biome change
        // it holds the old road's), or made when it is empty, as it is once the road is laid.
        state.counters["catch_ups"] = road ? road->GetStats().catchUps : 0;
        state.counters["points"] = EndlessPointManager::Instance ? EndlessPointManager::Instance->points : 0;
        state.counters["mission_sets"] =
            EndlessChallengeManager::Instance ? EndlessChallengeManager::Instance->completedChallengesSets : 0;
    }
}
BENCHMARK(BM_EndlessSoakTwentyMinutes)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
