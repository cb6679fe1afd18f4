// The daily events over the game's real base scene and level table: the
// schedule on given local clocks, the ghost picked for the player, the records
// of the races and their upkeep.
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ExperienceHelpers.h"
#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MyTimeUtils.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "modes/events/EventManager.h"
#include "support/TestSession.h"
#include "vehicles/TrackDataCompressed.h"

namespace {

using namespace std::chrono;

/// Local epoch ms of a local date and time.
double LocalMs(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    // The date and time fields are converted as if they were UTC, with no time zone rules applied.
    // The number therefore stands for what a local clock shows, and 24 hours on it are 86400 s
    // even on nights when summer time begins or ends.
    const sys_days date = year{y} / month{mo} / std::chrono::day{d};
    return static_cast<double>(
        duration_cast<milliseconds>(date.time_since_epoch() + hours(h) + minutes(mi) + seconds(s)).count());
}

// Builds one ghost as JSON text. The tests tell ghosts apart by `name`, and `time` is what a race
// has to beat.
std::string Ghost(const std::string& name, float time, Car car = Car::Charger) {
    TrackDataCompressed c;
    c.Time = time;
    c.Data = {"0_10000", "0_500", "100", "0", "0", "0"};
    c.Car = car;
    c.CarParts = std::vector<int>{};
    c.Name = name;
    c.Flag = "FI";
    return c.ToJson();
}

/// A ghost resource of n entries named "g0".."g{n-1}", each 10 s slower than the next.
std::string Resource(int n) {
    // Entry k gets 60 - 10k seconds: g0 runs 60 s, g1 50 s, g2 40 s, g3 30 s. A higher index is
    // thus a stronger opponent, and n has to stay below 7 for the times to remain above zero.
    std::string text = "[";
    for (int k = 0; k < n; ++k) {
        if (k) text += ",";
        text += R"({"globalNumber":1,"compressData":)" + Ghost("g" + std::to_string(k), 60.f - 10.f * k) + "}";
    }
    return text + "]";
}

// Boots the game at the Startup scene and replaces two inputs of the event manager: the clock,
// through `SetClock`, and the ghost files, through `files`. Events are still locked when a test
// body starts, so a test first arranges its files, XP and records and then calls `Unlock`, which
// picks the ghosts and tidies the records.
class EventManagerTest : public ::testing::Test {
protected:
    // The manager pointers are fetched only after the scene has been loaded and has run 20 frames.
    // The clock is then set to 3 May 2023, 12:00, which is event day 2.
    EventManagerTest() {
        world->Scenes().LoadScene("Startup");
        LocalDataManager::Instance->SetIsFirstStart(false);
        Frames(20);
        events = EventManager::Instance;
        profile = PlayfabDataManager::Instance;
        level = LevelController::Instance;
        SetClock(LocalMs(2023, 5, 3, 12));
        // The map is searched at the time of each request, so a test can replace or erase an entry
        // later and see the effect on the next load. An absent path gives nullopt, which plays the
        // part of a missing file.
        events->ghostSource = [this](const std::string& path) -> std::optional<std::string> {
            const auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        // Every one of today's levels has a four-entry resource unless a test says otherwise.
        for (int index : EventManager::kEventLevelIds) {
            if (auto g = EventManager::GlobalOrderNumberOf(index)) files["top/" + std::to_string(*g)] = Resource(4);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    // `now` is kept equal to the game's clock so that tests can compute the schedule for it or
    // step on from it, as in `SetClock(now + EventManager::kDayMs)`.
    void SetClock(double ms) {
        now = ms;
        Common::MyTimeUtils::SetClock(ms);
    }
    // The ASSERT inside this helper ends only the helper, not the calling test, which runs on with
    // the failure recorded.
    void Unlock() {
        OptionsHelper::SetColumnsUnlocked(EventManager::kUnlockColumn);
        events->CheckEventsUnlockedStatus();
        ASSERT_TRUE(events->AreEventsUnlocked);
    }
    // A level without an order number maps to "top/-1", a path the constructor never fills.
    std::string Path(int levelIndex) {
        return "top/" + std::to_string(EventManager::GlobalOrderNumberOf(levelIndex).value_or(-1));
    }
    std::string Id(int levelIndex) { return events->MatchIdOf(levelIndex).value_or("none"); }
    // Call this before `Unlock` or a new day's reload: the ghost is chosen at that moment, and
    // later XP does not change it for the day.
    void SetLevelForXp(int experienceLevel) {
        profile->PlayerData.XpData.XP =
            static_cast<int>(ExperienceHelpers::GetExperienceNeededForLevel(experienceLevel));
    }

    // Declaration order matters here. The data folder is built before the session and destroyed
    // after it, and `world` takes its address from a session that must already exist.
    engine::test::TempDataFolder data;
    app::GameSession session{test_support::TestSession{}};
    engine::World* world = &session.World();
    EventManager* events = nullptr;
    PlayfabDataManager* profile = nullptr;
    LevelController* level = nullptr;
    double now = 0;
    std::map<std::string, std::string> files;
};

// One clock reading and the schedule expected for it; `secondsLeft` counts to the 07:00 that ends
// the event day.
struct ScheduleCase {
    const char* what;
    double now;
    int day;
    std::vector<int> levels;
    std::vector<int> next;
    int secondsLeft;
};

// Day 0 starts on 1 May 2023 at 07:00 and each day takes three of the 24 levels, so the list
// repeats after 8 days. Day 180 is 180 mod 8 = 4, the fifth group. A clock before the start is
// held at day 0 but counts to that day's end: from 30 April 12:00 it is 19 + 24 = 43 hours.
TEST(EventSchedule, DaysTurnAtSevenLocalAndWalkTheListOfTwentyFour) {
    const ScheduleCase cases[] = {
        {"day 0 begins", LocalMs(2023, 5, 1, 7), 0, {0, 1, 2}, {4, 5, 8}, 86400},
        {"06:59 is still day 0", LocalMs(2023, 5, 2, 6, 59), 0, {0, 1, 2}, {4, 5, 8}, 60},
        {"07:00 is day 1, a full day left", LocalMs(2023, 5, 2, 7), 1, {4, 5, 8}, {12, 67, 70}, 86400},
        {"day 7 ends the list", LocalMs(2023, 5, 8, 12), 7, {36, 38, 40}, {0, 1, 2}, 19 * 3600},
        {"day 8 starts it again", LocalMs(2023, 5, 9, 7), 8, {0, 1, 2}, {4, 5, 8}, 86400},
        {"a clock before the start is day 0", LocalMs(2023, 4, 30, 12), 0, {0, 1, 2}, {4, 5, 8}, 43 * 3600},
        // Summer time ends on this night: local fields still turn the day at 07:00.
        {"a DST day, 06:59:59", LocalMs(2023, 10, 29, 6, 59, 59), 180, {19, 66, 20}, {23, 24, 25}, 1},
        {"a DST day, 07:00", LocalMs(2023, 10, 29, 7), 181, {23, 24, 25}, {30, 33, 72}, 86400},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const EventInfo info = EventManager::CreateEventInfo(c.now);
        EXPECT_EQ(info.EventID, c.day);
        EXPECT_EQ(info.LevelIndexes, c.levels);
        EXPECT_EQ(info.NextLevelIndexes, c.next);
        EXPECT_EQ(info.SecondsLeft, c.secondsLeft);
    }
}

TEST_F(EventManagerTest, EveryEventLevelIsACampaignLevel) {
    ASSERT_EQ(EventManager::kEventLevelIds.size(), 24u);
    for (int index : EventManager::kEventLevelIds) {
        SCOPED_TRACE(index);
        // Index and global order number are different numberings. Going from one to the other and
        // back to the same index shows that the lookup found the right level and not merely some
        // level.
        const std::optional<int> g = EventManager::GlobalOrderNumberOf(index);
        ASSERT_TRUE(g);
        EXPECT_EQ(LevelDataManager::Instance->GetLevelData(*g)->Index, index);
    }
}

TEST_F(EventManagerTest, LockedUntilColumnTwentyAndOpenedForGoodByAPlayedLevel) {
    OptionsHelper::SetColumnsUnlocked(0);
    events->CheckEventsUnlockedStatus();
    EXPECT_FALSE(events->AreEventsUnlocked);
    EXPECT_FALSE(events->GetEventInfo());
    // A campaign level ends while column 20 has been opened meanwhile.
    OptionsHelper::SetColumnsUnlocked(EventManager::kUnlockColumn);
    // The finished level has to count as a campaign level, since this case is about the unlock
    // check that follows one.
    GameManager::Instance->IsEvent = false;
    level->OnGameFinished.Invoke();
    EXPECT_TRUE(events->AreEventsUnlocked);
    // 3 May 12:00 lies two days and five hours after the start, hence day 2.
    EXPECT_EQ(events->EventID, 2);
    ASSERT_TRUE(events->GetEventInfo());
    // Nothing locks them again.
    OptionsHelper::SetColumnsUnlocked(0);
    // The check runs again with no columns open, so this shows that the unlocked state is kept and
    // not recomputed from the column count.
    level->OnGameFinished.Invoke();
    EXPECT_TRUE(events->AreEventsUnlocked);
}

TEST_F(EventManagerTest, GhostEntryFollowsTheExperienceLevelAndStaysForTheDay) {
    SetLevelForXp(12);
    const int first = EventManager::CreateEventInfo(now).LevelIndexes[0];
    // Shortened before `Unlock`, because unlocking loads the ghosts. Level 12 asks for entry 2,
    // which a two-entry list lacks, so the last entry, 1, is taken.
    files[Path(EventManager::CreateEventInfo(now).LevelIndexes[1])] = Resource(2);
    Unlock();
    ASSERT_TRUE(events->HasAllReplays());
    EXPECT_EQ(events->GetReplayData(first)->Name, "g2");                    // level 12: entry 12 / 5
    EXPECT_EQ(events->GetReplayData(events->levelIndexes[1])->Name, "g1");  // only two entries
    EXPECT_EQ(OptionsHelper::EventUserDataIndex0(), 2);
    EXPECT_EQ(OptionsHelper::EventId(), events->EventID);

    // Reopened the same day with more experience: the same ghosts.
    SetLevelForXp(19);
    // Level 19 alone would give entry 19 / 5 = 3. The entry stored under today's event id wins, so
    // g2 stays.
    events->ReloadEvent();
    EXPECT_EQ(events->GetReplayData(first)->Name, "g2");
    // The next day chooses again.
    SetClock(now + EventManager::kDayMs);
    // The new event id makes the stored entry stale, and level 19 now gets g3. The constructor
    // already supplied files for the next day's levels.
    events->ReloadEvent();
    EXPECT_EQ(events->GetReplayData(events->levelIndexes[0])->Name, "g3");
}

TEST_F(EventManagerTest, AMissingOrBrokenGhostLeavesItsCardWithoutAnOpponent) {
    const std::vector<int> today = EventManager::CreateEventInfo(now).LevelIndexes;
    // Only the second of today's levels is spoiled, so the first can show that one failed ghost
    // does not affect its neighbours. A nullopt text means the file is erased.
    const std::pair<const char*, std::optional<std::string>> broken[] = {
        {"missing", std::nullopt},
        {"not json", "[{"},
        {"empty", "[]"},
        {"bad ghost", R"([{"compressData":{"Time":1}}])"}};
    for (const auto& [what, text] : broken) {
        SCOPED_TRACE(what);
        if (text) {
            files[Path(today[1])] = *text;
        } else {
            files.erase(Path(today[1]));
        }
        engine::LogCapture log;
        Unlock();
        // From the second row on the events are already unlocked, so the explicit reload is what
        // makes the manager read the changed file.
        events->ReloadEvent();
        EXPECT_TRUE(log.Contains("GetReplayFromFirebase from level:" + std::to_string(today[1]) + " failed!",
                                 engine::LogLevel::Error));
        EXPECT_FALSE(events->GetReplayData(today[1]));
        EXPECT_TRUE(events->GetReplayData(today[0]));
        EXPECT_EQ(events->GetReplay(today[1]), "");
        const auto cards = events->GetEventInfo();
        ASSERT_TRUE(cards);
        EXPECT_EQ((*cards)[1].OpponentName, "");
    }
}

TEST_F(EventManagerTest, UpkeepKeepsSixRecordsTodaysAmongThemAndDropsKeysWithoutAnAt) {
    auto& records = profile->PlayerData.EventData;
    records["legacy"] = EventData{3, true, 20};
    // Eight old records plus today's three exceed the limit of six. Today's three are kept and the
    // newest old ones fill the rest: 8, 7 and 6 April, which makes 5 April the first to go.
    for (int d = 1; d <= 8; ++d) records["2023040" + std::to_string(d) + "@5"] = EventData{1, false, 0};
    Unlock();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_FALSE(records.contains("legacy"));
    for (int index : events->levelIndexes) EXPECT_TRUE(records.contains(Id(index))) << index;
    EXPECT_TRUE(records.contains("20230408@5"));
    EXPECT_TRUE(records.contains("20230406@5"));
    EXPECT_FALSE(records.contains("20230405@5"));
}

// The fields after `aborted` are running totals: the rows share one record, so each expectation
// includes the rows before it and their order cannot be changed.
struct RaceCase {
    const char* what;
    GameResult result;
    float time;
    bool goalReached;
    bool aborted;
    // afterwards
    bool hasWon;
    float bestTime;
    int wins;
    int losses;
};

// Level 12 selects g2 at 40 s. A win needs a time strictly below that, whatever `gameResult` says,
// and only a run that reached the goal may set the best time. Hence the aborted 30 s and the death
// at 12 s leave it alone, and `hasWon` stays true after later losses.
TEST_F(EventManagerTest, ARaceCountsItsAttemptAndItsResultOnce) {
    SetLevelForXp(12);  // the 40 s ghost
    Unlock();
    const int levelIndex = events->levelIndexes[0];
    GameManager::Instance->SelectedGlobalOrderNumber = *EventManager::GlobalOrderNumberOf(levelIndex);
    const RaceCase cases[] = {
        {"a tie at 40.00 is a loss, its time kept", GameResult::Victory, 40.f, true, false, false, 40.f, 0, 1},
        {"left through the menu: a loss, no time", GameResult::Victory, 30.f, false, true, false, 40.f, 0, 2},
        {"faster than the ghost", GameResult::Victory, 38.5f, true, false, true, 38.5f, 1, 2},
        {"a slower win keeps the best", GameResult::Victory, 39.5f, true, false, true, 38.5f, 2, 2},
        {"a death", GameResult::Defeat, 12.f, false, false, true, 38.5f, 2, 3},
    };
    int attempts = 0;
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        events->OnEventLevelButtonPressed(levelIndex, false);
        events->StartRace();
        EXPECT_TRUE(events->IsRaceOn);
        // The outcome is written to the level controller after the start and before
        // `SetRaceFinished`, which judges the race from these fields.
        level->gameResult = c.result;
        level->GameTime = c.time;
        level->IsGoalReached = c.goalReached;
        events->SetRaceFinished(c.aborted);
        EXPECT_FALSE(events->IsRaceOn);
        const EventData& record = *events->RecordOf(levelIndex);
        EXPECT_EQ(record.attempts, ++attempts);
        EXPECT_EQ(record.hasWon, c.hasWon);
        EXPECT_FLOAT_EQ(record.bestTime, c.bestTime);
        EXPECT_EQ(events->winLossData[levelIndex].wins, c.wins);
        EXPECT_EQ(events->winLossData[levelIndex].losses, c.losses);
    }
}

TEST_F(EventManagerTest, ARaceAcrossMidnightKeepsItsRecordUntilTheDayTurnsAtSeven) {
    SetClock(LocalMs(2023, 5, 3, 23, 59));
    Unlock();
    const int levelIndex = events->levelIndexes[0];
    EventData* before = events->RecordOf(levelIndex);
    ASSERT_NE(before, nullptr);
    before->attempts = 1;
    SetClock(LocalMs(2023, 5, 4, 0, 1));
    EXPECT_FALSE(events->IsEventEnded());
    // Comparing addresses shows that the same record is found after midnight, not a fresh one
    // under a new date. The id carries the date on which the event day began, 20230503.
    EXPECT_EQ(events->RecordOf(levelIndex), before);
    EXPECT_EQ(Id(levelIndex), "20230503@" + std::to_string(*EventManager::GlobalOrderNumberOf(levelIndex)));
    // Past 07:00 the day is over: a race finished then leaves no record.
    SetClock(LocalMs(2023, 5, 4, 7, 0, 1));
    EXPECT_TRUE(events->IsEventEnded());
    // The flag is set by hand to stand for a race still running when the day turned. Finishing
    // must clear it yet count neither a win nor a loss.
    events->IsRaceOn = true;
    events->SetRaceFinished(false);
    EXPECT_FALSE(events->IsRaceOn);
    // `count` is used because `operator[]` would insert the very entry whose absence is being
    // checked.
    EXPECT_EQ(events->winLossData.count(levelIndex), 0u);
}

TEST_F(EventManagerTest, ALevelMissingFromTheCatalogueIsNeverPlayedInItsPlace) {
    Unlock();
    engine::LogCapture log;
    GameManager::Instance->IsEvent = false;
    events->OnEventLevelButtonPressed(4242, false);
    EXPECT_TRUE(log.Contains("4242", engine::LogLevel::Error));
    // A press on an unknown level must leave the event mode off, otherwise whatever level was
    // selected before could start as an event race.
    EXPECT_FALSE(GameManager::Instance->IsEvent);
    // Read through the double negative, this requires the call to return exactly 1.
    EXPECT_FALSE(events->GetReplayFromFirebase(4242, 1) != 1);
    EXPECT_EQ(events->RecordOf(4242), nullptr);
}

}  // namespace
