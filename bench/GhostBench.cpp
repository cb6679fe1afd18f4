// The ghost's costs for a 120 s drive (2,000 samples, a sample every third
// 0.02 s step): saving it as the level's ghost file (written through a
// temporary file, flushed to the device and renamed), loading and resampling
// it onto the 0.01 s grid, and one frame of recording and playback, with the
// allocations those frames make.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>
#include <unistd.h>

#include "app/GameSession.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "tests/support/CountingAllocator.h"
#include "vehicles/CarController.h"
#include "vehicles/GhostCarController.h"
#include "vehicles/TrackDataFile.h"
#include "vehicles/TrackDataManager.h"

namespace {

std::string FreshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-ghost-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

TrackData LongDrive() {
    TrackData d;
    d.TrackVersion = 1;
    d.Name = "玩家";
    d.CarParts = std::vector<int>{100, 200, 300};
    for (int i = 0; i < 2000; ++i) {
        const float t = 0.06f * static_cast<float>(i + 1);
        d.Data.push_back({t, 25 * t, 1 + 0.1f * static_cast<float>(i % 50), 0, static_cast<float>(i % 40) - 20, 90,
                          i % 3 != 0, false, i % 7 == 0, false});
    }
    d.Time = d.Data.back().Time;
    return d;
}

/// An empty headless game with a ghost manager and a level controller.
struct GhostRig {
    std::string folder = FreshDataFolder();
    std::unique_ptr<app::GameSession> session;
    TrackDataManager* ghosts = nullptr;
    LevelController* level = nullptr;

    GhostRig() {
        app::GameSession::Options options;
        options.display = app::GameSession::Display::Headless;
        options.audio = std::nullopt;
        options.particles = false;
        options.physics = false;
        options.assets = false;
        options.scene = "";
        options.dataDir = folder;
        session = std::make_unique<app::GameSession>(options);
        ghosts = engine::GameObject::Create("Ghosts")->AddComponent<TrackDataManager>();
        level = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
    }
    ~GhostRig() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_SaveGhostFile(benchmark::State& state) {
    GhostRig rig;
    const TrackData drive = LongDrive();
    for (auto _ : state) {
        if (!rig.ghosts->SaveTrackData(drive)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveGhostFile)->Unit(benchmark::kMillisecond);

// What the disk alone costs: the same bytes written over one open file and
// flushed with one fdatasync, no new file, no rename. A save cannot beat it.
void BM_BareDataSyncOfAGhostsBytes(benchmark::State& state) {
    GhostRig rig;
    std::string bytes, error;
    if (!TrackDataFile::WriteBinary(LongDrive(), bytes, error)) state.SkipWithError("encode failed");
    const std::string path = rig.folder + "/bare";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) state.SkipWithError("cannot open");
    for (auto _ : state) {
        if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) || ::fdatasync(fd) != 0)
            state.SkipWithError("write failed");
    }
    if (fd >= 0) ::close(fd);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareDataSyncOfAGhostsBytes)->Unit(benchmark::kMillisecond);

// The part of a save that is not the device's flush.
void BM_EncodeGhostFile(benchmark::State& state) {
    const TrackData drive = LongDrive();
    std::string bytes, error;
    for (auto _ : state) {
        bytes.clear();
        if (!TrackDataFile::WriteBinary(drive, bytes, error)) state.SkipWithError("encode failed");
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EncodeGhostFile)->Unit(benchmark::kMillisecond);

void BM_LoadAndResampleGhost(benchmark::State& state) {
    GhostRig rig;
    rig.ghosts->SaveTrackData(LongDrive());
    GhostCarController* ghost = engine::GameObject::Create("Ghost")->AddComponent<GhostCarController>();
    for (auto _ : state) {
        std::optional<TrackData> drive = rig.ghosts->LoadTrackData();
        if (!drive) {
            state.SkipWithError("load failed");
            break;
        }
        ghost->Initialize(std::move(*drive), false, false);
        benchmark::DoNotOptimize(ghost->ResampledData().data());
    }
    state.counters["grid_points"] = static_cast<double>(ghost->ResampledData().size());
}
BENCHMARK(BM_LoadAndResampleGhost)->Unit(benchmark::kMillisecond);

// A running level's frame with the player car recorded and the ghost playing.
void BM_GhostPlaybackFrame(benchmark::State& state) {
    GhostRig rig;
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->SetActive(false);  // a stand-in that never drives
    CarController* car = player->AddComponent<CarController>();
    car->IsPlayer = true;
    rig.level->SetCar(car);
    GhostCarController* ghost = engine::GameObject::Create("Ghost")->AddComponent<GhostCarController>();
    ghost->Initialize(LongDrive(), false, false);
    engine::World& world = rig.session->World();
    rig.level->gameState = GameState::Running;
    const auto frame = [&] {
        // The clock runs through the drive and starts it again, so every frame plays.
        if (rig.level->GameTime > 118) rig.level->GameTime = 0;
        world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    };
    for (int i = 0; i < 600; ++i) frame();
    const long long allocations = test_support::AllocationCount().load();
    for (int i = 0; i < 10000; ++i) frame();
    state.counters["allocations_per_10000_frames"] =
        static_cast<double>(test_support::AllocationCount().load() - allocations);
    for (auto _ : state) frame();
    // Where the ghost stood last, so a ghost that never moved shows.
    state.counters["ghost_x"] = ghost->transform().Position().x;
    state.counters["samples_recorded"] = static_cast<double>(rig.ghosts->Record().size());
}
BENCHMARK(BM_GhostPlaybackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
