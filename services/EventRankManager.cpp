/*
 * Fetches the player's places on the day's three event levels, keeps the last good answer, hands
 * it to the cards and uploads race results. A check either replays the held answer through a
 * delayed call or posts a request, whose reply is validated whole before it replaces the held
 * data. A request in flight blocks another until its reply is accepted or refused. Posting an
 * upload marks the held answer as outdated, so the next check fetches again.
 */
#include "services/EventRankManager.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/EventData.h"
#include "core/LevelDataManager.h"
#include "core/MyComponentExt.h"
#include "core/MyTimeUtils.h"
#include "core/OptionsHelper.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Ref.h"
#include "services/DonotDestroy.h"
#include "services/MyPlatformExt.h"
#include "services/NetChecker.h"

namespace Common {

EventRankManager* EventRankManager::Instance = nullptr;

namespace {

// Takes whole JSON numbers that fit an int, so the later get<int> does not narrow them: 3000000000
// is refused, and so is 5.0, which parses as a float.
bool IsInt(const nlohmann::json& j) {
    return j.is_number_integer() && j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
}

}  // namespace

void EventRankManager::Awake() {
    // The first manager to wake keeps the slot; a later one does not displace it.
    if (!Instance) Instance = this;
}

void EventRankManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string EventRankManager::GetEventMatchId(int globalLevelNum, double nowMs) {
    return EventData::GetEventMatchId(globalLevelNum, nowMs);
}

std::string EventRankManager::GetEventMatchId(int globalLevelNum) { return EventData::GetEventMatchId(globalLevelNum); }

double EventRankManager::Now() const { return nowMs ? nowMs() : MyTimeUtils::Now(); }

void EventRankManager::SetCard(int k, IEventRankCard* card) {
    // The pointer is not owned: pass null for the slot before the card is destroyed, or GiveCards
    // calls a dead object.
    if (k >= 0 && k < 3) m_EventLevelInfoUIs[static_cast<std::size_t>(k)] = card;
}

void EventRankManager::OnCheckRank(const std::vector<int>& levelIndexes) {
    // The limit is inclusive: an answer received at 1000000 ms is still replayed at 1180000 and
    // fetched anew at 1180001.
    if (!ForceReqRankData && m_HasData && Now() - m_lastReceiveDataTimeMs <= kCacheMs) {
        // The Ref yields null once the manager is destroyed, so the delayed call then does
        // nothing.
        MyComponentExt::DelayRun(*this, 0.0f, [self = engine::Ref<EventRankManager>(this)] {
            if (EventRankManager* m = self.Get()) m->GiveCards();
        });
        return;
    }
    ReqRankData(levelIndexes);
}

void EventRankManager::ReqRankData(const std::vector<int>& levelIndexes) {
    if (m_requesting) {
        engine::Log::Info("====> 已经正在进行请求...");
        return;
    }
    engine::Log::Info("====>请求最新的排行榜数据.......");
    // Set before the checks below, so each early exit has to go through Fail or OnRankReply; a
    // bare return would block later requests for good.
    m_requesting = true;
    m_RankState = RankState::Loading;
    if (levelIndexes.size() != 3) {
        engine::Log::Error("===> levelIndexs 不对");
        return Fail();
    }
    // The ordered variant writes keys in insertion order, where plain json would sort them.
    nlohmann::ordered_json body;
    body["platformName"] = MyPlatformExt::GetName(DonotDestroy::CurPlatform);
    body["platformID"] = OptionsHelper::LoginUserId();
    body["matchId"] = nlohmann::ordered_json::array();
    // One clock reading serves all three ids, so a day turn during the loop cannot split them over
    // two event days.
    const double now = Now();
    for (const int index : levelIndexes) {
        const int gon = LevelDataManager::Instance ? LevelDataManager::Instance->GetGlobalOrderNumber(index) : index;
        body["matchId"].push_back(GetEventMatchId(gon, now));
    }
    NetChecker* net = NetChecker::Instance;
    if (!net) return OnRankReply(false, "");
    net->Post("dailyRank", body.dump(2), [self = engine::Ref<EventRankManager>(this)](bool ok, const std::string& t) {
        if (EventRankManager* m = self.Get()) m->OnRankReply(ok, t);
    });
}

void EventRankManager::OnRankReply(bool ok, const std::string& text) {
    if (!ok) {
        engine::Log::Error("请求失败.......");
        return Fail();
    }
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object and fails here. The contains test must come before the const operator[], which may
    // not be used on a missing key.
    if (!reply.is_object() || !reply.contains("code") || !IsInt(reply["code"]) || reply["code"].get<int>() != 100)
        return Fail();
    const auto rank = reply.find("rank");
    // Filled locally, so a bad entry halfway leaves the places already held untouched.
    EventRankData data;
    bool readable = rank != reply.end() && rank->is_array();
    if (readable) {
        for (const nlohmann::json& e : *rank) {
            if (!e.is_object() || !e.contains("selfRank") || !IsInt(e["selfRank"]) || !e.contains("win") ||
                !IsInt(e["win"]) || !e.contains("fail") || !IsInt(e["fail"])) {
                readable = false;
                break;
            }
            data.m_RankDataLst.emplace_back(e["selfRank"].get<int>(), e["win"].get<int>(), e["fail"].get<int>());
        }
    }
    if (!readable) {
        Fail();
        engine::Log::Error("============处理event rank 结果失败!===========");
        return;
    }
    if (data.m_RankDataLst.size() != 3) {
        engine::Log::Warning("===> lst count != 3.  maybe error!");
        return Fail();
    }
    engine::Log::Info("=========>  OnGetRankDataSuccess");
    // State and data are settled before GiveCards, so a card that reads them inside UpdateRank
    // sees the new answer.
    m_EventRankData = std::move(data);
    m_HasData = true;
    m_requesting = false;
    m_lastReceiveDataTimeMs = Now();
    ForceReqRankData = false;
    m_RankState = RankState::LoadSuccess;
    GiveCards();
}

// Frees the request slot and records the failure. The held places, their time and the force flag
// stay as they were.
void EventRankManager::Fail() {
    engine::Log::Info("=========>  OnGetEventRankDataFail");
    m_requesting = false;
    m_RankState = RankState::LoadFailed;
}

void EventRankManager::GiveCards() {
    // Before the first good answer the list is empty, and indexing it below would run past its
    // end.
    if (m_EventRankData.m_RankDataLst.size() != 3) return;
    for (std::size_t k = 0; k < 3; ++k)
        if (IEventRankCard* card = m_EventLevelInfoUIs[k]) card->UpdateRank(m_EventRankData.m_RankDataLst[k]);
}

void EventRankManager::UploadEventRankData(const EventUploadItem& item) {
    NetChecker* net = NetChecker::Instance;
    // Offline the result is dropped, not queued, and the held places stay valid for the cache.
    if (!net || !net->Online()) return;
    engine::Log::Info("item===> (" + std::to_string(item.ToJson().size()) + " bytes) " + net->BaseServerUrl() +
                      "/uploadDailyRank");
    net->Post("uploadDailyRank", item.ToJson(), [](bool ok, const std::string& text) {
        if (!ok) {
            engine::Log::Error("===> 上传 uploadDailyRank 失败! 1");
            return;
        }
        const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
        if (!reply.is_object() || !reply.contains("code") || !IsInt(reply["code"])) {
            engine::Log::Error("The daily result reply has no int code");
        } else if (reply["code"].get<int>() != 100) {
            engine::Log::Error("===> 上传 uploadDailyRank 失败! 2");
        }
    });
    // Raised without waiting for the upload's reply; it stays up until a rank reply is accepted,
    // so failed fetches do not bring the cache back into use.
    ForceReqRankData = true;
}

}  // namespace Common
