// Once a level runs, its frames allocate nothing: campaign levels driven headless
// with their checker scripts, one whose run takes keys (a key stored in the
// profile, its text in the feed, a save), one whose run flattens a wreck (its
// mesh dented and its box squashed frame by frame), one whose catapults and jump
// ramps take the car under their own transforms, one long enough for the
// music to change track while trains pass, one whose coins complete a daily
// task (its notification shown), one whose planks break loose as bodies, one
// whose crates take a body while the car is at them, and two whose hidden police
// cars wake (one also hangs an object under another as the car passes), and a
// race whose start shows the drivers' names and reports the start. Counting
// starts once the level runs with its ramps built (a race's from the frame its
// countdown ends in) and stops when the run ends (its results and save may
// allocate). SIDESTUNT_TRACE_ALLOCATIONS=1 prints the call stack of each
// allocation counted (resolve the addresses with addr2line or nm).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/LevelDataBaker.h"
#include "engine/data/Resources.h"
#include "engine/io/TempDataFolder.h"
#include "engine/physics/BulletHeap.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentPool.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/SecretCollectibleManager.h"
#include "support/AllocationCounter.h"
#include "tools/levelcheck/LevelDrive.h"
#include "tools/levelcheck/ScriptBook.h"

namespace leveltest {
namespace {

/// Frames of a run counted after its first running frame.
struct Counted {
    int frames = 0;
    std::vector<std::string> allocating;  ///< "frame N at T s: K allocations", one per allocating frame
    int keysFound = 0;                    ///< most keys found in the run so far
    bool wreckCrushed = false;            ///< a crushable prop was flattened
    bool startCounted = false;            ///< the frame that started the run was one of them
};

/// Counts, frame by frame, the allocations of a level that runs with its ramps built (a level builds its ramps one
/// a frame after it is shown, so a run started at once still builds them in its first frames).
class FrameCounter {
public:
    /// `fromStart`: the frame the run starts in is counted too, when the ramps were built before it.
    explicit FrameCounter(bool fromStart) : fromStart_(fromStart) {}
    /// Called after every frame.
    void AfterFrame(engine::World& world) {
        test_support::TraceAllocations() = false;
        const long long now = test_support::AllocationCount().load();
        // What the run did, looked at between the counted frames.
        if (const SecretCollectibleManager* keys = SecretCollectibleManager::Instance)
            counted.keysFound = std::max(counted.keysFound, keys->KeysFoundThisRun());
        if (const DeformMesh* prop = world.FindObjectOfType<DeformMesh>(true); prop && prop->isCrushed)
            counted.wreckCrushed = true;
        LevelController* level = LevelController::Instance;
        if (level && level != watched_) {
            watched_ = level;
            finished_ = level->OnGameFinished.Add([this] { ended_ = true; });
        }
        // The frame that ends the run settles it (its results, its save, its report): not one of the running level.
        const bool running = level && level->gameState == GameState::Running && !level->IsGoalReached && !ended_;
        if (fromStart_ && running && !wasRunning_ && !warm_ && level->AreRampsCreated()) {
            warm_ = true;
            counted.startCounted = true;
        }
        wasRunning_ = running;
        if (warm_ && running) {
            ++counted.frames;
            if (now != before_) {
                char line[128];
                std::snprintf(line, sizeof line, "frame %d at %.2f s: %lld allocations", counted.frames,
                              engine::Time::GameTime(), now - before_);
                counted.allocating.push_back(line);
                if (trace_) std::fprintf(stderr, "==== %s\n", line);
            }
        }
        // Warm from the frame after the first that ran with every ramp built.
        warm_ = warm_ || (ready_ && running);
        ready_ = ready_ || (running && level->AreRampsCreated());
        before_ = test_support::AllocationCount().load();
        test_support::TraceAllocations() = trace_ && warm_ && running;
    }
    Counted counted;

private:
    LevelController* watched_ = nullptr;
    engine::Subscription finished_;
    bool ended_ = false;
    const bool fromStart_;
    bool wasRunning_ = false;
    bool ready_ = false;
    bool warm_ = false;
    bool trace_ = std::getenv("SIDESTUNT_TRACE_ALLOCATIONS") != nullptr;
    long long before_ = 0;
};

const std::vector<LevelData>& Table() {
    static const std::vector<LevelData> table = [] {
        engine::Resources::SetRoot(SIDESTUNT_RESOURCE_DIR);
        return LevelDataBaker::GetLevelDataFromJson();
    }();
    return table;
}

/// Level `gon` driven with its script from the book, in a fresh data folder.
Counted DriveCampaignLevel(int gon, bool fromStart, LevelCheckReport::Level& result) {
    std::string error;
    const auto book = ScriptBook::Load(std::string(SIDESTUNT_RESOURCE_DIR) + "/levelcheck/scripts.json", error);
    EXPECT_TRUE(book) << error;
    const std::string* script = book ? book->Text(Table().at(static_cast<std::size_t>(gon)).Index) : nullptr;
    EXPECT_NE(script, nullptr);
    engine::test::TempDataFolder data;
    LevelDrive::Options o;
    o.resourceDir = SIDESTUNT_RESOURCE_DIR;
    o.dataDir = (data.Path() / "run").string();
    o.maxSeconds = 60;
    // A block Bullet had to take from the heap counts (and is traced) as any other allocation.
    engine::BulletHeap::SetMissHook(&test_support::CountAllocation);
    FrameCounter counter(fromStart);
    o.onFrame = [&](engine::World& world) { counter.AfterFrame(world); };
    result = LevelDrive::Run(gon, script, o);
    test_support::TraceAllocations() = false;
    engine::BulletHeap::SetMissHook(nullptr);
    return counter.counted;
}

struct LevelCase {
    int gon;
    const char* what;
    bool takesKeys;
    bool flattensWreck;
    /// Pieces take new components (a body, a collider) while the level runs.
    bool addsComponents = false;
    /// The frame that starts the run is counted (a race's, after its countdown).
    bool countsStart = false;
};

class LevelRunAllocation : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelRunAllocation, TheRunningLevelAllocatesNothing) {
    LevelCheckReport::Level result;
    const Counted counted = DriveCampaignLevel(GetParam().gon, GetParam().countsStart, result);
    EXPECT_EQ(result.result, "Victory") << result.failure;
    EXPECT_GT(counted.frames, 300) << "the run went on long enough to count";
    if (GetParam().takesKeys) {
        EXPECT_GT(counted.keysFound, 0);
    }
    if (GetParam().flattensWreck) {
        EXPECT_TRUE(counted.wreckCrushed);
    }
    if (GetParam().countsStart) {
        EXPECT_TRUE(counted.startCounted) << "the ramps were built during the countdown";
    }
    if (GetParam().addsComponents && !engine::ComponentPool::Pooled())
        GTEST_SKIP() << "without the component pool (sanitizer builds) a new component is an allocation of its own";
    std::string frames;
    for (const std::string& line : counted.allocating) frames += "\n  " + line;
    EXPECT_TRUE(counted.allocating.empty())
        << counted.allocating.size() << " of " << counted.frames << " running frames allocated:" << frames;
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelRunAllocation,
                         ::testing::Values(LevelCase{19, "KeysTaken", true, false},
                                           LevelCase{0, "AWreckFlattened", false, true},
                                           LevelCase{10, "CatapultsAndJumpRampsCarryTheCar", false, false},
                                           LevelCase{12, "TrainsPassAndTheMusicChangesTrack", false, false},
                                           LevelCase{20, "ADailyTaskIsDoneAndNotified", false, false},
                                           LevelCase{15, "PlanksBreakLooseAsBodies", false, false, true},
                                           LevelCase{39, "CratesTakeABodyWhileTheCarIsAtThem", false, false, true},
                                           LevelCase{17, "PoliceCarsWakeFromHiding", false, false},
                                           LevelCase{38, "APoliceCarWakesAndAnObjectIsHungElsewhere", false, false},
                                           LevelCase{4, "ARaceStartsWithItsDriversNamed", false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace leveltest
