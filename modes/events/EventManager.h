#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Car.h"
#include "core/EventData.h"
#include "core/EventInfo.h"
#include "core/IDailyEvent.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "vehicles/TrackDataCompressed.h"

namespace engine {
class Sprite;
}

/// The daily events: three campaign levels a day (the day turns at 07:00
/// local), each raced against a packaged ghost chosen by the player's
/// experience level; a level opens when the one before it has been won. It
/// owns the schedule, the ghosts, the wins and losses of this run, the car
/// pictures of the event screens, and the start and end of an event race.
class EventManager : public engine::Behaviour, public IDailyEvent {
public:
    struct WinLossData {
        int wins = 0;
        int losses = 0;
    };

    /// One card of the events page.
    struct EventLevelInfo {
        ::Car OpponentCar = ::Car::Camaro;
        std::string OpponentFlag;
        std::string OpponentName;
        std::string OpponentTime;
        int LevelIndex = 0;
        int OrderNumber = 0;
        int Winners = 0;
        int Losers = 0;
        std::string PlayerTime;
        std::string PlayerDeltaTimeOrNull;
        bool HasWon = false;
    };

    /// The race being played.
    struct CurrentEventLevelInfo {
        std::string OpponentName;
        std::string OpponentFlag;
        float OpponentTime = 0;
        std::shared_ptr<engine::Sprite> OpponentCarSprite;
        bool IsFree = false;
    };

    enum class Difficulty { Easy = 0, Medium = 1, Hard = 2 };

    static EventManager* Instance;
    /// The 24 event levels (level indexes) in schedule order.
    static const std::vector<int> kEventLevelIds;
    /// Local epoch ms of 2023-05-01 07:00, the start of day 0.
    static const double eventDayZero;
    static constexpr double kDayMs = 86400000.0;
    /// The largest unlocked level-map column that opens the events.
    static constexpr int kUnlockColumn = 20;
    /// Cards a played day keeps in the profile: the records of older days beyond these are dropped.
    static constexpr std::size_t kKeptRecords = 6;

    engine::Event<> OnPlayerCarSpriteChanged;

    bool AreEventsUnlocked = false;
    bool IsRaceOn = false;
    int EventID = -1;
    /// Local epoch ms at which the current event day ends.
    double EventEnds = 0;
    std::map<int, WinLossData> winLossData;
    std::map<int, TrackDataCompressed> replays;
    std::array<int, 3> levelIndexes{};
    std::array<int, 3> nextLevelIndexes{};
    bool isPlayfabDataReceived = false;
    int currentLevel = 0;
    bool hasSprites = false;
    std::array<std::shared_ptr<engine::Sprite>, 3> OpponentCarSprites{};
    bool hasOpponentSprites = false;
    std::shared_ptr<engine::Sprite> PlayerCarSprite;
    bool isReloading = false;
    ::Car playerCar = ::Car::Camaro;
    std::vector<int> parts;
    bool isTakingCarSprites = false;
    /// The packaged text of a ghost resource ("top/{g}"); tests give files of their own.
    std::function<std::optional<std::string>(const std::string&)> ghostSource;

    /// The schedule at local time `nowMs`: day number, today's and the next day's levels, seconds left.
    static EventInfo CreateEventInfo(double nowMs);
    EventInfo CreateEventInfoLocally() const { return CreateEventInfo(Now()); }

    /// The local clock the day runs on (epoch ms; `--clock` sets it).
    static double Now();
    bool IsReady() const { return true; }
    bool IsEventEnded() const { return EventEnds < Now(); }
    bool HasAllReplays() const { return replays.size() == 3; }
    /// The level controller's victory with a time below the ghost's (a tie is a loss).
    bool WasEventVictory() const;

    /// The three cards, or none when the day has ended, events are locked or a ghost is missing.
    std::optional<std::array<EventLevelInfo, 3>> GetEventInfo();
    CurrentEventLevelInfo GetCurrentLevelInfo() const;
    const TrackDataCompressed* GetReplayData(int levelIndex) const;
    /// The ghost entry used for the level (`index` < 0 or too big: by experience level); the index unchanged
    /// and no ghost on any failure.
    int GetReplayFromFirebase(int level, int index);

    void OnEventLevelButtonPressed(int levelIndex, bool openGarage);
    void StartRace() override;
    void SetRaceFinished(bool wasAborted) override;
    void ReloadEvent();
    void TakeCarSprites();
    bool ShouldShowNewEventMarker() const override;
    void OpenEventsPage() override;
    void CheckEventsUnlockedStatus();
    /// Builds today's event: schedule, ghosts, records.
    void OnPlayfabDataReceived() override;
    void OnLevelFinished();
    void Refresh();
    std::vector<int> GetReplays() const { return {}; }
    const std::array<int, 3>& GetLevelIndexs() const { return levelIndexes; }
    static bool IsEventLevel(int levelIndex);
    bool CurrentEventIsNewEvent() const;
    int GetNextEventLevelDifficulty(int levelIndex) const;

    /// The global order number of the level with this index; none (logged) when the catalogue lacks it.
    static std::optional<int> GlobalOrderNumberOf(int levelIndex);
    /// Today's match id of the level; none when the catalogue lacks it.
    std::optional<std::string> MatchIdOf(int levelIndex) const;
    /// The profile's record of the level today, made when missing; none without a profile or level.
    EventData* RecordOf(int levelIndex);
    /// The same record without making it; none when missing.
    const EventData* FindRecord(int levelIndex) const;
    /// How often the day was built.
    int ReloadCount() const { return reloads_; }

    // IDailyEvent
    bool GetIsRaceOn() const override { return IsRaceOn; }
    void SetIsRaceOn(bool isRaceOn) override { IsRaceOn = isRaceOn; }
    std::string GetReplay(int levelIndex) const override;
    std::string GetOpponentName() const override;
    std::string GetOpponentFlag() const override;
    float GetOpponentTime() const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BuildRecords();
    void TakeOpponentSprite(std::size_t card);

    int reloads_ = 0;
    bool listening_ = false;
    engine::Subscription gameFinished_;
};
