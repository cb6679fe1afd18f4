// Campaign levels played headless with the level checker's scripts, one game
// session each (as the checker plays them). Per level, after its load: game
// seconds per second of wall time and of our CPU, our CPU per frame split by
// system, the allocations per running frame; and the start to the level's
// first playable frame (session start and level load), the resident memory in
// the level. A table of all levels and the slowest level's factor follow the
// benchmark's own output, beside each level's start and load figures of an
// older build read from a baseline file (bench/LevelSuiteBench-baseline.json
// unless --baseline names another; see bench/LevelSuiteBench.md, and run it
// with TMPDIR=/dev/shm as the baseline was: the saves sync to disk).
//
//   LevelSuiteBench [--level GON]... [--scripts FILE] [--baseline FILE] [--benchmark_... flags]
//
// Without --level every level of the level table is played.
//
// Under callgrind (valgrind --tool=callgrind --collect-atstart=no), only the
// frames after a counted one are collected; their count is printed per level,
// so the instructions per running frame are the total over that count.
// SIDESTUNT_TRACE_ALLOCATIONS=1 prints the call stack of each allocation in the
// counted frames, then the level and frame it fell in (resolve the addresses
// with addr2line).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/ThreadCpu.h"
#include "core/LevelDataBaker.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/physics/BulletHeap.h"
#include "engine/runtime/HugePageHeap.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FrameProfile.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "tests/support/CountingAllocator.h"
#include "tools/levelcheck/LevelDrive.h"
#include "tools/levelcheck/ScriptBook.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define LEVELBENCH_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#define LEVELBENCH_UNDER_VALGRIND() (RUNNING_ON_VALGRIND != 0)
#else
#define LEVELBENCH_TOGGLE_COLLECT() ((void)0)
#define LEVELBENCH_UNDER_VALGRIND() false
#endif

namespace {

// Frames after the race starts before the frames are counted: every object has had its first frame.
constexpr int kWarmUpFrames = 30;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

/// Resident memory of the process now, MiB.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct LevelFigures {
    int gon = 0;
    std::string result;
    double bootMs = 0;                    // session start to its first frame
    double loadMs = 0;                    // first frame to the level ready
    double bootCpuMs = 0, loadCpuMs = 0;  // the same spans in our thread's CPU
    long frames = 0;                      // counted running frames
    double wall = 0, cpu = 0;
    double physics = 0, behaviours = 0, ui = 0, systems = 0;
    long long allocations = 0;
    long allocatingFrames = 0;
    long collectedFrames = 0;  // under callgrind
    double rssMiB = 0;
    double Factor() const { return wall > 0 ? static_cast<double>(frames) / 60.0 / wall : 0; }
    double CpuFactor() const { return cpu > 0 ? static_cast<double>(frames) / 60.0 / cpu : 0; }
};

std::string gResources = SIDESTUNT_RESOURCE_DIR;
std::vector<LevelFigures> gFigures;

/// An older build's start and load figures of one level.
struct BaseFigures {
    double bootMs = 0, loadMs = 0, bootCpuMs = 0, loadCpuMs = 0;
};

struct Baseline {
    std::string commit;
    std::map<int, BaseFigures> levels;
};
Baseline gBaseline;

/// {"commit": ..., "levels": [{"gon": 0, "boot_ms": ..., "load_ms": ..., "boot_cpu_ms": ..., "load_cpu_ms": ...}]}
bool ReadBaseline(const std::string& path, Baseline& out, std::string& error) {
    const std::optional<nlohmann::json> doc = engine::JsonFile::Load(path, error);
    if (!doc) return false;
    if (!doc->is_object() || !doc->contains("levels") || !(*doc)["levels"].is_array()) {
        error = path + ": expected {\"commit\": ..., \"levels\": [...]}";
        return false;
    }
    out.commit = doc->value("commit", std::string("?"));
    for (const nlohmann::json& level : (*doc)["levels"]) {
        if (!level.is_object() || !level.contains("gon") || !level["gon"].is_number_integer()) continue;
        BaseFigures f;
        f.bootMs = level.value("boot_ms", 0.0);
        f.loadMs = level.value("load_ms", 0.0);
        f.bootCpuMs = level.value("boot_cpu_ms", 0.0);
        f.loadCpuMs = level.value("load_cpu_ms", 0.0);
        out.levels[level["gon"].get<int>()] = f;
    }
    return true;
}

LevelFigures PlayLevel(int gon, const std::string* script) {
    LevelFigures fig;
    fig.gon = gon;
    LevelDrive::Options options;
    options.resourceDir = gResources;
    options.dataDir = (std::filesystem::temp_directory_path() /
                       ("sidestunt-levelbench-" + std::to_string(getpid()) + "-" + std::to_string(gon)))
                          .string();
    engine::FrameProfile profile;
    const double started = Now();
    const double startedCpu = bench_support::ThreadCpuSeconds();
    double firstFrame = -1, firstFrameCpu = -1;
    double frameWall = 0, frameCpu = 0;
    long long allocationsBefore = 0;
    int runningFrames = 0;
    bool attached = false;
    bool counted = false;  // the last frame was counted: collect this one under callgrind
    bool collecting = false;
    bool counting = false;  // the frame now run is a counted one
    const bool trace = std::getenv("SIDESTUNT_TRACE_ALLOCATIONS") != nullptr;
    options.beforeFrame = [&] {
        if (counted) {
            LEVELBENCH_TOGGLE_COLLECT();
            collecting = true;
            ++fig.collectedFrames;
        }
        if (firstFrame < 0) {
            firstFrame = Now();
            firstFrameCpu = bench_support::ThreadCpuSeconds();
        }
        profile.Clear();
        allocationsBefore = test_support::AllocationCount().load();
        frameCpu = bench_support::ThreadCpuSeconds();
        frameWall = Now();
        test_support::TraceAllocations() = trace && counting;
    };
    options.onFrame = [&](engine::World& world) {
        const double wall = Now() - frameWall;
        const double cpu = bench_support::ThreadCpuSeconds() - frameCpu;
        const long long allocations = test_support::AllocationCount().load() - allocationsBefore;
        if (collecting) {
            LEVELBENCH_TOGGLE_COLLECT();
            collecting = false;
        }
        counted = false;
        test_support::TraceAllocations() = false;
        if (trace && counting && allocations > 0)
            std::fprintf(stderr, "==== GON %d frame %ld: %lld allocations\n", gon, fig.frames, allocations);
        counting = false;
        if (!attached) {
            // The first ready frame: the level is loaded and its car in.
            fig.loadMs = (Now() - firstFrame) * 1e3;
            fig.bootMs = (firstFrame - started) * 1e3;
            fig.loadCpuMs = (bench_support::ThreadCpuSeconds() - firstFrameCpu) * 1e3;
            fig.bootCpuMs = (firstFrameCpu - startedCpu) * 1e3;
            world.AttachSystem(profile);
            attached = true;
            return;
        }
        const LevelController* level = LevelController::Instance;
        if (!level || level->gameState != GameState::Running) return;
        counting = ++runningFrames >= kWarmUpFrames;  // the next frame is counted if it still runs
        // What the start asked of the heap's own thread, done here: a run is over within that time.
        if (runningFrames == kWarmUpFrames) engine::HugePageHeap::SettleNow();
        if (runningFrames <= kWarmUpFrames) return;
        counted = true;
        ++fig.frames;
        fig.wall += wall;
        fig.cpu += cpu;
        fig.physics += profile.Seconds("PhysicsWorld");
        fig.ui += profile.Seconds("UiSystem");
        fig.behaviours += profile.Seconds(engine::FrameProfile::kBehaviours);
        fig.allocations += allocations;
        fig.allocatingFrames += allocations > 0 ? 1 : 0;
        if (fig.frames % 60 == 1) fig.rssMiB = std::max(fig.rssMiB, ResidentMiB());  // once a game second
        double systems = profile.Total();
        systems -= profile.Seconds("PhysicsWorld") + profile.Seconds("UiSystem") +
                   profile.Seconds(engine::FrameProfile::kBehaviours);
        fig.systems += systems;
    };
    const LevelCheckReport::Level report = LevelDrive::Run(gon, script, options);
    if (collecting) LEVELBENCH_TOGGLE_COLLECT();
    fig.result = report.result;
    return fig;
}

void BM_Level(benchmark::State& state, int gon, std::string script) {
    LevelFigures fig;
    for (auto _ : state) {
        fig = PlayLevel(gon, &script);
        state.SetIterationTime(fig.wall);
    }
    if (fig.frames == 0) {
        state.SkipWithError(("no running frames (" + fig.result + ")").c_str());
        return;
    }
    const double n = static_cast<double>(fig.frames);
    state.counters["frames"] = n;
    state.counters["x_realtime"] = fig.Factor();
    state.counters["x_cpu"] = fig.CpuFactor();
    state.counters["cpu_us"] = fig.cpu / n * 1e6;
    state.counters["physics_us"] = fig.physics / n * 1e6;
    state.counters["logic_us"] = fig.behaviours / n * 1e6;
    state.counters["ui_us"] = fig.ui / n * 1e6;
    state.counters["systems_us"] = fig.systems / n * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(fig.allocations) / n;
    state.counters["allocating_frames"] = static_cast<double>(fig.allocatingFrames);
    state.counters["boot_ms"] = fig.bootMs;
    state.counters["load_ms"] = fig.loadMs;
    state.counters["boot_cpu_ms"] = fig.bootCpuMs;
    state.counters["load_cpu_ms"] = fig.loadCpuMs;
    state.counters["rss_mib"] = fig.rssMiB;
    gFigures.push_back(fig);
}

void PrintTable() {
    if (gFigures.empty()) return;
    std::printf("\n%4s %-8s %7s %8s %8s %7s %7s %7s %7s %7s %7s %8s %8s %7s\n", "GON", "result", "frames", "x_wall",
                "x_cpu", "cpu_us", "phys", "logic", "ui", "other", "alloc/f", "boot_ms", "load_ms", "rss_MiB");
    const LevelFigures* slowest = nullptr;
    for (const LevelFigures& f : gFigures) {
        const double n = std::max<double>(1, static_cast<double>(f.frames));
        std::printf("%4d %-8s %7ld %8.0f %8.0f %7.1f %7.1f %7.1f %7.1f %7.1f %7.2f %8.1f %8.1f %7.1f\n", f.gon,
                    f.result.c_str(), f.frames, f.Factor(), f.CpuFactor(), f.cpu / n * 1e6, f.physics / n * 1e6,
                    f.behaviours / n * 1e6, f.ui / n * 1e6, f.systems / n * 1e6, static_cast<double>(f.allocations) / n,
                    f.bootMs, f.loadMs, f.rssMiB);
        if (f.frames > 0 && (!slowest || f.CpuFactor() < slowest->CpuFactor())) slowest = &f;
    }
    if (slowest)
        std::printf("slowest level: GON %d at %.0fx real time of our CPU (%.0fx of wall time)\n", slowest->gon,
                    slowest->CpuFactor(), slowest->Factor());
    if (LEVELBENCH_UNDER_VALGRIND()) {
        for (const LevelFigures& f : gFigures)
            std::printf("callgrind: GON %d, %ld frames collected\n", f.gon, f.collectedFrames);
    }
}

/// Start to the first playable frame beside the baseline's: wall time (what a player waits) and our thread's
/// CPU (steadier on a busy machine). A ratio is today's over the baseline's, below 1 when faster.
void PrintStartTable() {
    if (gFigures.empty()) return;
    std::printf("\nstart to the first playable frame, today beside %s\n",
                gBaseline.commit.empty() ? "no baseline" : ("baseline " + gBaseline.commit).c_str());
    std::printf("%4s %8s %8s %9s %9s %6s  %8s %8s %9s %9s %6s\n", "GON", "boot_ms", "load_ms", "base_boot", "base_load",
                "ratio", "boot_cpu", "load_cpu", "base_bcpu", "base_lcpu", "ratio");
    double today = 0, base = 0, todayCpu = 0, baseCpu = 0;
    for (const LevelFigures& f : gFigures) {
        std::printf("%4d %8.1f %8.1f", f.gon, f.bootMs, f.loadMs);
        const auto it = gBaseline.levels.find(f.gon);
        const BaseFigures* b = it == gBaseline.levels.end() ? nullptr : &it->second;
        auto ratio = [](double now, double then) { return then > 0 ? now / then : 0.0; };
        if (b) {
            std::printf(" %9.1f %9.1f %6.2f", b->bootMs, b->loadMs, ratio(f.bootMs + f.loadMs, b->bootMs + b->loadMs));
        } else {
            std::printf(" %9s %9s %6s", "-", "-", "-");
        }
        std::printf("  %8.1f %8.1f", f.bootCpuMs, f.loadCpuMs);
        if (b && b->bootCpuMs + b->loadCpuMs > 0) {
            std::printf(" %9.1f %9.1f %6.2f\n", b->bootCpuMs, b->loadCpuMs,
                        ratio(f.bootCpuMs + f.loadCpuMs, b->bootCpuMs + b->loadCpuMs));
        } else {
            std::printf(" %9s %9s %6s\n", "-", "-", "-");
        }
        if (b) {
            today += f.bootMs + f.loadMs;
            base += b->bootMs + b->loadMs;
            todayCpu += f.bootCpuMs + f.loadCpuMs;
            baseCpu += b->bootCpuMs + b->loadCpuMs;
        }
    }
    if (base <= 0) return;
    std::printf("all levels with a baseline: %.0f ms today, %.0f ms then (%.2f)", today, base, today / base);
    // A baseline may have measured no CPU times.
    if (baseCpu > 0) std::printf("; CPU %.0f ms, %.0f ms (%.2f)", todayCpu, baseCpu, todayCpu / baseCpu);
    std::printf("\n");
}

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "LevelSuiteBench: %s\nusage: LevelSuiteBench [--level GON]... [--scripts FILE] [--baseline FILE] "
                 "[--benchmark_...]\n",
                 why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // A block Bullet has to take from the heap counts (and is traced) as any other allocation.
    engine::BulletHeap::SetMissHook(&test_support::CountAllocation);
    std::vector<int> only;
    std::string scriptsPath;
    std::string baselinePath = LEVELSUITE_BASELINE;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--level" || a == "--scripts" || a == "--baseline") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--scripts") {
                scriptsPath = v;
                continue;
            }
            if (a == "--baseline") {
                baselinePath = v;
                continue;
            }
            char* end = nullptr;
            const long gon = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || gon < 0 || gon > 100000) return Usage("--level needs a level number");
            only.push_back(static_cast<int>(gon));
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (scriptsPath.empty()) scriptsPath = gResources + "/levelcheck/scripts.json";
    std::string error;
    const auto book = ScriptBook::Load(scriptsPath, error);
    if (!book) return Usage(error);
    // A missing baseline leaves its columns empty; a damaged one is an error, not a silent blank.
    std::error_code ec;
    if (!baselinePath.empty() && std::filesystem::exists(baselinePath, ec) &&
        !ReadBaseline(baselinePath, gBaseline, error))
        return Usage(error);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Resources::SetRoot(gResources);
    const std::vector<LevelData> table = LevelDataBaker::GetLevelDataFromJson();
    if (table.empty()) return Usage("no level table under " + gResources);
    std::vector<int> gons = only;
    if (gons.empty())
        for (int gon = 0; gon < static_cast<int>(table.size()); ++gon) gons.push_back(gon);
    for (const int gon : gons) {
        if (gon >= static_cast<int>(table.size())) return Usage("no level " + std::to_string(gon) + " in the table");
        const std::string* script = book->Text(table[static_cast<std::size_t>(gon)].Index);
        if (!script) continue;
        benchmark::RegisterBenchmark(("BM_Level/" + std::to_string(gon)).c_str(), BM_Level, gon, *script)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    PrintStartTable();
    return 0;
}
