/*
 * Runs the daily event: it works out the day's three levels from the clock, loads one ghost for
 * each, keeps the player's records and judges the races. CheckEventsUnlockedStatus is the gate;
 * once it opens, OnPlayfabDataReceived fills levelIndexes, replays and the records that the other
 * methods read. A race goes from OnEventLevelButtonPressed, which sets currentLevel, through
 * StartRace to SetRaceFinished. Levels go by catalogue index here, while the campaign and the
 * ghost paths use the global order number; GlobalOrderNumberOf translates. Car pictures are taken
 * one at a time through callbacks.
 */
#include "modes/events/EventManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/CarDataManager.h"
#include "core/ExperienceHelpers.h"
#include "core/GameManager.h"
#include "core/Helpers.h"
#include "core/LevelDataManager.h"
#include "core/MyComponentExt.h"
#include "core/MyLog.h"
#include "core/MyTimeUtils.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "core/TakeCarPhoto.h"
#include "level/LevelController.h"
#include "modes/events/EventMenuUI.h"
#include "services/MyAndroid.h"
#include "vehicles/TrackData.h"

EventManager* EventManager::Instance = nullptr;

// Order matters: CreateEventInfo walks this list three at a time. With 24 entries the sets repeat
// after 8 days.
const std::vector<int> EventManager::kEventLevelIds = {0,  1,  2,  4,  5,  8,  12, 67, 70, 14, 65, 17,
                                                       19, 66, 20, 23, 24, 25, 30, 33, 72, 36, 38, 40};

const double EventManager::eventDayZero = [] {
    using namespace std::chrono;
    // 1 May 2023 at 07:00, in milliseconds, so each event day starts at 07:00 on the clock that
    // Now reads.
    const sys_days day = year{2023} / May / 1;
    return static_cast<double>(duration_cast<milliseconds>(day.time_since_epoch() + hours(7)).count());
}();

namespace {

std::string Format3(float t) { return Helpers::FormatRaceTime(t, 3); }

}  // namespace

void EventManager::Awake() {
    Instance = this;
    IDailyEvent::Instance = this;
    MyLog::Info("===> [EventManager] Awake");
}

void EventManager::Start() { CheckEventsUnlockedStatus(); }

void EventManager::OnDestroy() {
    gameFinished_ = {};
    // Clear the pointer only if it is still this object, so a manager that took over in its own
    // Awake stays reachable.
    if (Instance == this) Instance = nullptr;
    if (IDailyEvent::Instance == this) IDailyEvent::Instance = nullptr;
}

double EventManager::Now() { return Common::MyTimeUtils::Now(); }

EventInfo EventManager::CreateEventInfo(double now) {
    // Local date-times read as UTC: a day is always 24 h of calendar fields, so DST days count as any other.
    const double elapsed = now - eventDayZero;
    // trunc rounds toward zero and the max below keeps the day at 0 or more, so a clock set before
    // day zero gets the first set instead of a negative list position.
    const int a = static_cast<int>(std::trunc(elapsed / kDayMs));
    const int d = std::max(a, 0);
    EventInfo info;
    info.EventID = d;
    const int n = static_cast<int>(kEventLevelIds.size());
    for (int i = 0; i < 3; ++i) {
        // Day 0 takes positions 0, 1, 2 and its next set is 3, 4, 5. Day 7 takes 21, 22, 23, and
        // its next set wraps to 0, 1, 2.
        info.LevelIndexes.push_back(kEventLevelIds[static_cast<std::size_t>((3 * d + i) % n)]);
        info.NextLevelIndexes.push_back(kEventLevelIds[static_cast<std::size_t>((3 * d + 3 + i) % n)]);
    }
    info.SecondsLeft = static_cast<int>(std::floor((eventDayZero + (d + 1) * kDayMs - now) / 1000.0));
    return info;
}

void EventManager::CheckEventsUnlockedStatus() {
    LevelDataManager* levels = LevelDataManager::Instance;
    const int column = levels ? levels->GetLargestUnlockedColumnNumber() : 0;
    MyLog::Info("===> columnUnlocked:" + std::to_string(column));
    AreEventsUnlocked = column >= kUnlockColumn;
    MyLog::Info(AreEventsUnlocked ? "Event 已解锁!" : "Event 未解锁!");
    if (AreEventsUnlocked) {
        OnPlayfabDataReceived();
    } else if (LevelController* level = LevelController::Instance; level && !listening_) {
        // The flag keeps a repeated check from subscribing twice while events stay locked.
        listening_ = true;
        gameFinished_ = level->OnGameFinished.Add([this] { OnLevelFinished(); });
    }
    std::string numbers = "globalNum:";
    for (int index : kEventLevelIds) {
        const std::optional<int> g = GlobalOrderNumberOf(index);
        numbers += std::to_string(g.value_or(-1)) + ",";
    }
    MyLog::Info(numbers);
}

void EventManager::OnLevelFinished() {
    const GameManager* game = GameManager::Instance;
    if (AreEventsUnlocked || !game || game->IsEvent || game->IsEndless || game->IsCup) return;
    // The same test as at the start: the campaign has opened column 20 (the level's result
    // has been stored by now), so events never lock again once open.
    LevelDataManager* levels = LevelDataManager::Instance;
    if (!levels || levels->GetLargestUnlockedColumnNumber() < kUnlockColumn) return;
    MyLog::Info("解锁Event赛事");
    AreEventsUnlocked = true;
    listening_ = false;
    gameFinished_ = {};
    OnPlayfabDataReceived();
}

// Scans the catalogue for the index. The result is optional so that callers can refuse an unknown
// level.
std::optional<int> EventManager::GlobalOrderNumberOf(int levelIndex) {
    if (const LevelDataManager* levels = LevelDataManager::Instance) {
        for (const LevelData& level : levels->CurrentLevels) {
            if (level.Index == levelIndex) return level.GlobalOrderNumber;
        }
    }
    MyLog::Error("Event level " + std::to_string(levelIndex) + " is not in the level catalogue");
    return std::nullopt;
}

// The key depends on the current time as well as the level, so the same level gets a new record on
// another day.
std::optional<std::string> EventManager::MatchIdOf(int levelIndex) const {
    const std::optional<int> g = GlobalOrderNumberOf(levelIndex);
    if (!g) return std::nullopt;
    return EventData::GetEventMatchId(*g, Now());
}

// Inserts an empty record when the day has none yet, and some callers use it just for that.
// FindRecord is the lookup that adds nothing.
EventData* EventManager::RecordOf(int levelIndex) {
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    const std::optional<std::string> id = MatchIdOf(levelIndex);
    if (!profile || !id) return nullptr;
    return &profile->PlayerData.EventData[*id];
}

const EventData* EventManager::FindRecord(int levelIndex) const {
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    const std::optional<std::string> id = MatchIdOf(levelIndex);
    if (!profile || !id) return nullptr;
    const auto it = profile->PlayerData.EventData.find(*id);
    return it == profile->PlayerData.EventData.end() ? nullptr : &it->second;
}

// Builds the whole event locally. The order counts: the day's levels come first, since the ghosts
// and records below are looked up by them, and the ready flag goes up last.
void EventManager::OnPlayfabDataReceived() {
    ++reloads_;
    isReloading = false;
    const double now = Now();
    const EventInfo info = CreateEventInfo(now);
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance) profile->TitleData.Eventinfo = info;
    MyLog::Info("Created event data locally");
    EventID = info.EventID;
    for (std::size_t i = 0; i < 3; ++i) {
        levelIndexes[i] = info.LevelIndexes[i];
        nextLevelIndexes[i] = info.NextLevelIndexes[i];
    }
    // SecondsLeft is rounded down, so the event can end up to a second early: 90.7 s left is
    // stored as 90 s.
    EventEnds = now + info.SecondsLeft * 1000.0;

    // GetReplayFromFirebase stores a ghost only on success, so old ones are dropped first or they
    // would outlive a failed load.
    replays.clear();
    const bool sameDay = EventID == OptionsHelper::EventId();
    MyLog::Info(sameDay ? "===> event 使用之前的数据" : "===> event 选取新数据");
    const int stored[3] = {OptionsHelper::EventUserDataIndex0(), OptionsHelper::EventUserDataIndex1(),
                           OptionsHelper::EventUserDataIndex2()};
    int used[3];
    // On the same day the stored positions are asked for again, so the player meets the same
    // ghosts even after gaining levels. A new day passes -1, which makes the loader choose.
    for (int i = 0; i < 3; ++i)
        used[i] = GetReplayFromFirebase(levelIndexes[static_cast<std::size_t>(i)], sameDay ? stored[i] : -1);
    OptionsHelper::SetEventUserDataIndex0(used[0]);
    OptionsHelper::SetEventUserDataIndex1(used[1]);
    OptionsHelper::SetEventUserDataIndex2(used[2]);
    if (!sameDay) OptionsHelper::SetEventId(EventID);

    BuildRecords();
    isPlayfabDataReceived = true;
}

void EventManager::BuildRecords() {
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!profile) return;
    for (int level : levelIndexes) RecordOf(level);
    auto& records = profile->PlayerData.EventData;
    for (auto it = records.begin(); it != records.end();) {
        // A key without '@' is treated as invalid and dropped. erase returns the next entry, so
        // the iterator is advanced by hand only in the other branch.
        if (it->first.find('@') == std::string::npos) {
            MyLog::Info("----删除无效数据....");
            it = records.erase(it);
        } else {
            ++it;
        }
    }
    if (records.size() > kKeptRecords) {
        MyLog::Info("===>删除无用的 eventData... src.count:" + std::to_string(records.size()));
        // Keys sort as text, date first: the oldest days go.
        while (records.size() > kKeptRecords) records.erase(records.begin());
        MyLog::Info("===>删除后 count:" + std::to_string(records.size()));
    }
}

// Loads the ghost list for a level, stores one ghost in replays and returns its position. On
// failure it returns the index it was given, so a first try that fails keeps -1 and a later load
// that day chooses afresh.
int EventManager::GetReplayFromFirebase(int level, int index) {
    const std::optional<int> g = GlobalOrderNumberOf(level);
    const auto fail = [&] {
        MyLog::Error("GetReplayFromFirebase from level:" + std::to_string(level) + " failed!");
        return index;
    };
    if (!g) return fail();
    MyLog::Info("===> [GetReplayFromFirebase] globalNum:$" + std::to_string(*g));
    const std::string path = "top/" + std::to_string(*g);
    const std::optional<std::string> text =
        ghostSource ? ghostSource(path) : Common::MyComponentExt::SyncLoadText(*this, path);
    if (!text) return fail();
    // Parsing without exceptions: bad text yields a discarded value, which the array test below
    // turns away.
    const nlohmann::json entries = nlohmann::json::parse(*text, nullptr, false);
    if (!entries.is_array() || entries.empty()) {
        MyLog::Error("Error getting json: top/" + std::to_string(*g) + " is not a list of ghosts");
        return fail();
    }
    const int n = static_cast<int>(entries.size());
    MyLog::Info("resultArr.size:" + std::to_string(n));
    int chosen = index;
    if (chosen < 0 || chosen >= n) {
        const float xp = PlayfabDataManager::Instance ? static_cast<float>(PlayfabDataManager::Instance->XP()) : 0.f;
        // One position further for every five player levels, up to the last entry: with 4 ghosts,
        // level 12 gives 12 / 5 = 2 and level 40 gives 8, cut to 3.
        chosen = std::min(ExperienceHelpers::GetLevelByExperience(xp) / 5, n - 1);
        MyLog::Info("选取的难度级别为  index:" + std::to_string(chosen));
    }
    const nlohmann::json& entry = entries[static_cast<std::size_t>(chosen)];
    const auto data = entry.is_object() ? entry.find("compressData") : entry.end();
    if (!entry.is_object() || data == entry.end()) return fail();
    // compressData may be a JSON string holding the ghost or the object itself; dump turns the
    // latter back into text for FromJson.
    std::optional<TrackDataCompressed> ghost =
        TrackDataCompressed::FromJson(data->is_string() ? data->get<std::string>() : data->dump());
    // A ghost that does not decode would not drive: it counts as missing.
    if (!ghost || !ghost->GetDecompressed()) return fail();
    replays[level] = std::move(*ghost);
    return chosen;
}

const TrackDataCompressed* EventManager::GetReplayData(int levelIndex) const {
    const auto it = replays.find(levelIndex);
    return it == replays.end() ? nullptr : &it->second;
}

std::string EventManager::GetReplay(int levelIndex) const {
    const TrackDataCompressed* ghost = GetReplayData(levelIndex);
    return ghost ? ghost->ToJson() : std::string();
}

// Builds the three cards, or nothing while events are locked or the day is over, so the caller has
// to handle an empty result.
std::optional<std::array<EventManager::EventLevelInfo, 3>> EventManager::GetEventInfo() {
    if (!AreEventsUnlocked || IsEventEnded()) return std::nullopt;
    std::array<EventLevelInfo, 3> cards;
    for (std::size_t i = 0; i < 3; ++i) {
        const int level = levelIndexes[i];
        EventLevelInfo& c = cards[i];
        c.LevelIndex = level;
        c.OrderNumber = static_cast<int>(i);
        const TrackDataCompressed* ghost = GetReplayData(level);
        // This creates the day's record if needed, so it is null only without a profile or a
        // catalogue entry.
        const EventData* record = RecordOf(level);
        if (!ghost || !record) {
            // Without its ghost or its level the card has no opponent; the page keeps it closed.
            c.OpponentName.clear();
            c.OpponentTime = "-";
            c.PlayerTime = "-";
            continue;
        }
        c.OpponentCar = ghost->Car;
        c.OpponentFlag = ghost->Flag;
        c.OpponentName = ghost->Name;
        c.OpponentTime = Format3(ghost->Time);
        if (const auto it = winLossData.find(level); it != winLossData.end()) {
            c.Winners = it->second.wins;
            c.Losers = it->second.losses;
        }
        const float best = record->bestTime;
        const float delta = best - ghost->Time;
        c.HasWon = record->hasWon;
        // A best below 1 s counts as no time. One that beats the ghost without a recorded win is
        // hidden as well.
        if (best < 1 || (!record->hasWon && best < ghost->Time)) {
            c.PlayerTime = "-";
        } else {
            c.PlayerTime = Format3(best);
        }
        if (best < 1) {
            c.PlayerDeltaTimeOrNull.clear();
        } else if (record->hasWon) {
            c.PlayerDeltaTimeOrNull = Format3(delta);
        } else if (best < ghost->Time) {
            c.PlayerDeltaTimeOrNull.clear();
        } else {
            // With a best of 62.5 s, a ghost of 60 s and no win, the card shows 2.5 s with a plus.
            c.PlayerDeltaTimeOrNull = "+" + Format3(delta);
        }
    }
    return cards;
}

EventManager::CurrentEventLevelInfo EventManager::GetCurrentLevelInfo() const {
    CurrentEventLevelInfo info;
    if (const TrackDataCompressed* ghost = GetReplayData(currentLevel)) {
        info.OpponentName = ghost->Name;
        info.OpponentFlag = ghost->Flag;
        info.OpponentTime = ghost->Time;
    }
    const auto at = std::find(levelIndexes.begin(), levelIndexes.end(), currentLevel);
    // The pictures are indexed by card, and the array is used only once the whole chain has
    // finished.
    if (at != levelIndexes.end() && hasOpponentSprites) {
        info.OpponentCarSprite = OpponentCarSprites[static_cast<std::size_t>(at - levelIndexes.begin())];
    }
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    const std::optional<std::string> id = MatchIdOf(currentLevel);
    if (profile && id) {
        // find instead of RecordOf, because asking must not create a record here.
        const auto it = profile->PlayerData.EventData.find(*id);
        info.IsFree = it == profile->PlayerData.EventData.end() || it->second.attempts == 0;
    }
    return info;
}

std::string EventManager::GetOpponentName() const { return GetCurrentLevelInfo().OpponentName; }
std::string EventManager::GetOpponentFlag() const { return GetCurrentLevelInfo().OpponentFlag; }
float EventManager::GetOpponentTime() const { return GetCurrentLevelInfo().OpponentTime; }

bool EventManager::WasEventVictory() const {
    const LevelController* level = LevelController::Instance;
    const TrackDataCompressed* ghost = GetReplayData(currentLevel);
    if (!level || !ghost) return false;
    // Both are needed: a victory in the level and a time strictly below the ghost's. A finish at
    // exactly 60 s against a 60 s ghost is a loss.
    return level->gameResult == GameResult::Victory && ghost->Time > level->GameTime;
}

void EventManager::OnEventLevelButtonPressed(int levelIndex, bool openGarage) {
    MyLog::Info("levelIndex:" + std::to_string(levelIndex));
    Common::MyAndroid::Report("play_dailychallenge");
    currentLevel = levelIndex;
    IsRaceOn = false;
    const std::optional<int> g = GlobalOrderNumberOf(levelIndex);
    // A level the catalogue lacks is never played in its place.
    if (!g || !GetReplayData(levelIndex)) {
        MyLog::Error("Event level " + std::to_string(levelIndex) + " cannot be raced");
        return;
    }
    if (GameManager* game = GameManager::Instance) game->StartEventRace(*g, openGarage);
}

void EventManager::StartRace() {
    IsRaceOn = true;
    if (LevelController* level = LevelController::Instance) level->StartLevel(true);
    if (!IsEventEnded()) {
        // Called only to create the record if this level has none for the day.
        RecordOf(currentLevel);
        if (PlayfabManager* pf = PlayfabManager::Instance) pf->StartEventRace(EventID, currentLevel);
    }
}

void EventManager::SetRaceFinished(bool wasAborted) {
    IsRaceOn = false;
    if (IsEventEnded()) return;
    // An aborted race is a loss even if the clock would have won it.
    const bool win = !wasAborted && WasEventVictory();
    const LevelDataManager* levels = LevelDataManager::Instance;
    const LevelData* data = levels && GameManager::Instance
                                ? levels->GetLevelData(GameManager::Instance->SelectedGlobalOrderNumber)
                                : nullptr;
    const int level = data ? data->Index : currentLevel;
    WinLossData& counts = winLossData[level];
    (win ? counts.wins : counts.losses) += 1;
    RecordOf(level);
    const LevelController* run = LevelController::Instance;
    if (PlayfabManager* pf = PlayfabManager::Instance) {
        pf->FinishEventRace(EventID, level, run ? run->GameTime : 0.f, win,
                            run && !wasAborted ? run->CoinsCombined() : 0);
    }
}

void EventManager::ReloadEvent() {
    // OnPlayfabDataReceived clears the flag, so a second request is ignored until the data has
    // come.
    if (isReloading) return;
    replays.clear();
    OpponentCarSprites = {};
    hasOpponentSprites = false;
    hasSprites = false;
    isReloading = true;
    if (PlayfabManager* pf = PlayfabManager::Instance) {
        pf->GetEventData();
    } else {
        OnPlayfabDataReceived();
    }
}

void EventManager::Refresh() {
    if (!isPlayfabDataReceived || IsEventEnded()) {
        OnPlayfabDataReceived();
    } else if (!HasAllReplays()) {
        replays.clear();
    }
}

bool EventManager::IsEventLevel(int levelIndex) {
    return std::find(kEventLevelIds.begin(), kEventLevelIds.end(), levelIndex) != kEventLevelIds.end();
}

bool EventManager::CurrentEventIsNewEvent() const { return EventID != OptionsHelper::LatestSeenEventID(); }

bool EventManager::ShouldShowNewEventMarker() const { return AreEventsUnlocked && CurrentEventIsNewEvent(); }

void EventManager::OpenEventsPage() {
    if (EventMenuUI* page = EventMenuUI::Instance) page->OpenEvents();
}

int EventManager::GetNextEventLevelDifficulty(int levelIndex) const {
    const auto it = std::find(nextLevelIndexes.begin(), nextLevelIndexes.end(), levelIndex);
    // The position in the next day's set is the difficulty, 0 to 2; -1 means the level is not in
    // it.
    return it == nextLevelIndexes.end() ? -1 : static_cast<int>(it - nextLevelIndexes.begin());
}

void EventManager::TakeCarSprites() {
    if (!HasAllReplays() || isTakingCarSprites) return;
    const ::Car car = CarDataManager::CurrentCar();
    const CarDataManager* cars = CarDataManager::Instance;
    const std::vector<int> current = cars ? cars->CurrentCarParts().value_or(std::vector<int>{}) : std::vector<int>{};
    // Pictures exist, so new ones are taken only if the player's car or parts differ. With parts
    // {3, 7} remembered, {3, 9} counts as changed because 9 is new.
    if (PlayerCarSprite || hasOpponentSprites) {
        bool changed = car != playerCar;
        if (!changed && !current.empty() && !parts.empty()) {
            for (int part : current) changed = changed || std::find(parts.begin(), parts.end(), part) == parts.end();
        }
        MyLog::Info(std::string("Changed: ") + (changed ? "True" : "False"));
        if (!changed) return;
    }
    TakeCarPhoto* photo = TakeCarPhoto::Instance;
    // Raised before the photo is requested, so a callback that came at once would not have its
    // reset overwritten.
    isTakingCarSprites = true;
    hasSprites = false;
    playerCar = car;
    parts = current;
    if (!photo) {
        // No renderer (headless): the cards show no pictures and work on.
        isTakingCarSprites = false;
        return;
    }
    EventManager* self = this;
    photo->TakePhoto(car, current, [self](std::shared_ptr<engine::Sprite> picture) {
        // The manager may have been destroyed or replaced before the picture comes, so self is
        // only compared here and not followed until it is known to be the live one.
        if (Instance != self) return;
        self->PlayerCarSprite = std::move(picture);
        self->OnPlayerCarSpriteChanged.Invoke();
        // When the ghosts' pictures are already there, only the player's was due and the job ends
        // here.
        if (self->hasOpponentSprites) {
            self->hasSprites = true;
            self->isTakingCarSprites = false;
        } else {
            self->OpponentCarSprites = {};
            self->TakeOpponentSprite(0);
        }
    });
}

// Takes the picture for one card and calls itself from the callback for the next, 0 to 1 to 2. The
// call with 3 marks the set complete.
void EventManager::TakeOpponentSprite(std::size_t card) {
    TakeCarPhoto* photo = TakeCarPhoto::Instance;
    const TrackDataCompressed* ghost = card < 3 ? GetReplayData(levelIndexes[card]) : nullptr;
    if (!photo || !ghost) {
        // Stopping at card 3 is success; stopping earlier, for want of a ghost or a renderer,
        // leaves the set marked incomplete.
        hasOpponentSprites = card >= 3;
        hasSprites = hasOpponentSprites;
        isTakingCarSprites = false;
        return;
    }
    EventManager* self = this;
    photo->TakePhoto(ghost->Car, ghost->CarParts.value_or(std::vector<int>{}),
                     [self, card](std::shared_ptr<engine::Sprite> picture) {
                         if (Instance != self) return;
                         self->OpponentCarSprites[card] = std::move(picture);
                         self->TakeOpponentSprite(card + 1);
                     });
}
