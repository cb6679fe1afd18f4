#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "services/EventRankData.h"
#include "services/EventUploadItem.h"
#include "services/IEventRankCard.h"
#include "services/RankState.h"

namespace Common {

/// The daily-event places: fetched when the events section opens (a held
/// answer younger than 180 s is given again unless an upload forced a new
/// one) and handed to the three event cards; it also uploads each race.
class EventRankManager : public engine::Behaviour {
public:
    static constexpr double kCacheMs = 180000;
    static EventRankManager* Instance;

    /// The match id of a race on a level started at `nowMs` (local epoch ms):
    /// the event day's date (days turn at 07:00) as yyyyMMdd, '@', the level.
    static std::string GetEventMatchId(int globalLevelNum, double nowMs);
    static std::string GetEventMatchId(int globalLevelNum);

    std::string PlayingMatchId;
    bool ForceReqRankData = false;
    /// Epoch ms; tests give a clock of their own.
    std::function<double()> nowMs;

    /// Card k receives the place on today's level k.
    void SetCard(int k, IEventRankCard* card);
    RankState State() const { return m_RankState; }
    const EventRankData& RankData() const { return m_EventRankData; }

    /// The fetch decision for today's three levels (level indexes, schedule order).
    void OnCheckRank(const std::vector<int>& levelIndexes);
    void ReqRankData(const std::vector<int>& levelIndexes);
    void UploadEventRankData(const EventUploadItem& item);
    void OnRankReply(bool ok, const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fail();
    void GiveCards();
    double Now() const;

    std::array<IEventRankCard*, 3> m_EventLevelInfoUIs{};
    RankState m_RankState = RankState::Unknow;
    EventRankData m_EventRankData;
    bool m_HasData = false;
    double m_lastReceiveDataTimeMs = 0;
    bool m_requesting = false;
};

}  // namespace Common
