/*
 * Fetches the endless board, holds it and shows it through a small set of reused rows. Enabling
 * the panel leads to OnCheckRank, which either refills from the held board or posts a request
 * whose reply goes through OnRankReply to FillList or Fail. Scrolling then moves rows between the
 * used and the spare list, so that a window of rows follows the content. UploadScore runs apart
 * from this and marks the held board as outdated.
 */
#include "services/EndlessRankManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MyComponentExt.h"
#include "core/MyTimeUtils.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/DonotDestroy.h"
#include "services/EndlessRankItemUI.h"
#include "services/MyPlatformExt.h"
#include "services/NetChecker.h"

namespace Common {

EndlessRankManager* EndlessRankManager::Instance = nullptr;

namespace {

/// The longest board a reply may carry; the rest is dropped.
constexpr std::size_t kMaxRows = 200;

/// The server keeps names of at most 32 characters.
std::string First32Characters(const std::string& name) {
    // Counts characters by the lead byte of each UTF-8 sequence, so the cut falls between
    // characters: "玩家A" is 3 + 3 + 1 = 7 bytes but three characters. The final min keeps a
    // sequence cut short at the end from running past the string.
    std::size_t bytes = 0;
    for (int n = 0; bytes < name.size() && n < 32; ++n) {
        const auto c = static_cast<unsigned char>(name[bytes]);
        bytes += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    }
    return name.substr(0, std::min(bytes, name.size()));
}

// Must pass before get<int>() is used, which does not check the range itself: 3000000000 is
// refused as too large, and 5.0 because it is not stored as an integer.
bool IsInt(const nlohmann::json& j) {
    return j.is_number_integer() && j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
}

}  // namespace

void EndlessRankManager::Describe(engine::Fields<EndlessRankManager>& f) {
    f("m_ObjEndlessMainMenu", &EndlessRankManager::m_ObjEndlessMainMenu);
    f("m_ObjLoading", &EndlessRankManager::m_ObjLoading);
    f("m_ObjLoadSuccess", &EndlessRankManager::m_ObjLoadSuccess);
    f("m_ObjLoadFailed", &EndlessRankManager::m_ObjLoadFailed);
    f("m_rtScrollViewContent", &EndlessRankManager::m_rtScrollViewContent);
    f("m_pfItem", &EndlessRankManager::m_pfItem);
    f("m_lbMyRank", &EndlessRankManager::m_lbMyRank);
    f("unlockColumn", &EndlessRankManager::unlockColumn);
    f.Method("Btn_Retry", &EndlessRankManager::Btn_Retry);
    f.Method("CB_ScrollViewValueChanged", &EndlessRankManager::CB_ScrollViewValueChanged);
}

int EndlessRankManager::CalBeginRank(int meRank, int total) {
    // Aims at four ranks above and four below the player, and shifts the window up near the end of
    // the board. On a board of 200, rank 50 gives 46, while rank 198 gives 198 - 4 - 2 = 192, so
    // that ranks 192 to 200 fill the page. The outer max covers short boards: rank 6 of 6 would
    // give -2 and becomes 1.
    if (meRank < 5) return 1;
    return std::max(1, meRank - 4 - std::max(0, meRank + 4 - total));
}

void EndlessRankManager::Awake() {
    // The first manager keeps the slot; UploadScore marks just that one for a new fetch.
    if (!Instance) Instance = this;
}

void EndlessRankManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EndlessRankManager::OnEnable() { OnCheckRank(); }

// The stamp of a received board and its age check both use this clock, so they stay comparable
// when nowMs is replaced.
double EndlessRankManager::Now() const { return nowMs ? nowMs() : MyTimeUtils::Now(); }

void EndlessRankManager::OnCheckRank() {
    LevelDataManager* levels = LevelDataManager::Instance;
    // Without level data the board counts as locked; an unlockColumn of 0 or less turns the check
    // off.
    if (unlockColumn > 0 && (!levels || levels->GetLargestUnlockedColumnNumber() < unlockColumn)) return;
    if (!ForceReqRankData && m_HasBoard && Now() - m_lastReceiveDataTimeMs <= kCacheMs) {
        // The fill is handed to DelayRun, so the manager is looked up again through its Ref in
        // case it is gone by then.
        MyComponentExt::DelayRun(*this, 0.0f, [self = engine::Ref<EndlessRankManager>(this)] {
            if (EndlessRankManager* m = self.Get()) m->FillList();
        });
        return;
    }
    ReqRankData();
}

void EndlessRankManager::ReqRankData() {
    // Allows one request at a time. OnRankReply clears the flag on success and through Fail, so
    // every exit after it is set must end there, or later requests would be turned away.
    if (m_requesting) {
        engine::Log::Info("==> 已经正在进行请求....");
        return;
    }
    engine::Log::Info("====>请求最新的排行榜数据.......");
    m_requesting = true;
    SetState(RankState::Loading);
    NetChecker* net = NetChecker::Instance;
    if (!net) {
        // With nobody to send the request, the failure takes the same path as a failed reply,
        // which clears the flag and shows the failed page.
        OnRankReply(false, "");
        return;
    }
    nlohmann::ordered_json body;
    body["platformName"] = MyPlatformExt::GetName(DonotDestroy::CurPlatform);
    body["platformID"] = OptionsHelper::LoginUserId();
    net->Post("endlessRank", body.dump(2),
              [self = engine::Ref<EndlessRankManager>(this)](bool ok, const std::string& t) {
                  if (EndlessRankManager* m = self.Get()) m->OnRankReply(ok, t);
              });
}

void EndlessRankManager::OnRankReply(bool ok, const std::string& text) {
    if (!ok) {
        engine::Log::Error("请求失败.....");
        return Fail();
    }
    engine::Log::Info("text: (" + std::to_string(text.size()) + " bytes)");
    // With exceptions off, malformed text gives a discarded value, which fails the is_object test
    // below. The contains test must precede reply["code"], as a const object may not be indexed by
    // an absent key.
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (!reply.is_object() || !reply.contains("code") || !IsInt(reply["code"]) || reply["code"].get<int>() != 100)
        return Fail();
    const auto self = reply.find("selfRank");
    const auto top = reply.find("top");
    bool readable = self != reply.end() && IsInt(*self) && top != reply.end() && top->is_array();
    // The board is built aside and moved in only when the whole reply is readable, so a bad reply
    // leaves the held board untouched.
    EndlessRankData data;
    if (readable) {
        for (std::size_t k = 0; k < top->size() && k < kMaxRows; ++k) {
            const nlohmann::json& row = (*top)[k];
            // One malformed row among those read rejects the entire reply. Each row is a name and
            // score pair; its rank comes from its position, so the row at k = 0 gets rank 1.
            if (!row.is_array() || row.size() != 2 || !row[0].is_string() || !IsInt(row[1])) {
                readable = false;
                break;
            }
            data.historyRankList.emplace_back(row[0].get<std::string>(), static_cast<int>(k) + 1, row[1].get<int>());
        }
    }
    if (!readable) {
        Fail();
        engine::Log::Error("============处理endless rank 结果失败!===========");
        return;
    }
    // The reply gives only the player's rank; the name and best score come from local data.
    const std::string name = LocalDataManager::Instance ? LocalDataManager::Instance->PlayerName() : "玩家";
    const int best = PlayfabDataManager::Instance ? PlayfabDataManager::Instance->PlayerData.endlessBestScore : 0;
    data.myRankItemData = RankItemData(name, self->get<int>(), best);
    m_RankData = std::move(data);
    m_HasBoard = true;
    m_requesting = false;
    m_lastReceiveDataTimeMs = Now();
    // Cleared only after a board has arrived, so a forced fetch that fails is still owed at the
    // next opening.
    ForceReqRankData = false;
    FillList();
}

void EndlessRankManager::Fail() {
    engine::Log::Info("=========>  OnGetRankDataFail");
    m_requesting = false;
    SetState(RankState::LoadFailed);
}

void EndlessRankManager::SetState(RankState state) {
    m_RankState = state;
    // Unknow leaves the three objects as they are; any other state switches on its own object and
    // hides the other two.
    if (state == RankState::Unknow) return;
    if (engine::GameObject* o = m_ObjLoading.Get()) o->SetActive(state == RankState::Loading);
    if (engine::GameObject* o = m_ObjLoadSuccess.Get()) o->SetActive(state == RankState::LoadSuccess);
    if (engine::GameObject* o = m_ObjLoadFailed.Get()) o->SetActive(state == RankState::LoadFailed);
}

EndlessRankItemUI* EndlessRankManager::TakeRow() {
    engine::RectTransform* content = m_rtScrollViewContent.Get();
    // Spare rows are used before a new one is made. The loop drops entries whose row object no
    // longer exists.
    while (!m_cachedRankItemUIs.empty()) {
        EndlessRankItemUI* row = m_cachedRankItemUIs.back().Get();
        m_cachedRankItemUIs.pop_back();
        if (!row) continue;
        row->transform().SetParent(content ? &content->transform() : nullptr, false);
        row->gameObject().SetActive(true);
        return row;
    }
    engine::GameObject* item = m_pfItem.Get();
    // Callers must accept a null row, as there may be no template or content to build from.
    if (!item || !content) return nullptr;
    engine::GameObject* copy = engine::World::Current().Instantiate(*item, &content->transform());
    copy->SetActive(true);
    ++m_RowObjects;
    return copy->GetComponent<EndlessRankItemUI>();
}

// The caller must also take the row out of m_usedRankItemUIs, otherwise it would be listed as both
// shown and spare.
void EndlessRankManager::Recycle(EndlessRankItemUI* row) {
    row->gameObject().SetActive(false);
    row->transform().SetParent(&transform(), false);
    m_cachedRankItemUIs.emplace_back(row);
}

void EndlessRankManager::PlaceRow(EndlessRankItemUI& row, int index) {
    // The index is not checked here and must lie within historyRankList.
    row.SetData(m_RankData.historyRankList[static_cast<std::size_t>(index)], index, m_RankData.myRankItemData.rank);
    // Rows hang downwards from the top of the content: index 3 sits at y = -180.
    if (engine::RectTransform* rt = row.RT()) rt->anchoredPosition = {0, -kItemHeight * static_cast<float>(index)};
}

void EndlessRankManager::FillList() {
    engine::GameObject* menu = m_ObjEndlessMainMenu.Get();
    engine::RectTransform* content = m_rtScrollViewContent.Get();
    // With the menu hidden nothing changes, not even the state; the held board stays ready for the
    // next opening.
    if (!menu || !menu->ActiveInHierarchy() || !content) return;
    SetState(RankState::LoadSuccess);
    const int count = static_cast<int>(m_RankData.historyRankList.size());
    // The content gets the height of the full board, 12000 for 200 rows, although far fewer row
    // objects exist.
    content->sizeDelta = {content->sizeDelta.x, kItemHeight * static_cast<float>(count)};
    content->anchoredPosition = {0, 0};
    lastPosition = content->anchoredPosition;
    for (EndlessRankItemUI* row : m_usedRankItemUIs) Recycle(row);
    m_usedRankItemUIs.clear();

    const int myRank = m_RankData.myRankItemData.rank;
    int first = 0;
    // A negative rank means the player is not on the board, so the list starts at the top.
    if (myRank < 0) {
        if (engine::Text* label = m_lbMyRank.Get()) label->text = "未上榜";
    } else {
        if (engine::Text* label = m_lbMyRank.Get()) label->text = "我的排名:" + std::to_string(myRank);
        const int begin = CalBeginRank(myRank, count);
        engine::Log::Info("beginRank:" + std::to_string(begin));
        // This happens just for an empty board, where CalBeginRank still gives 1.
        if (begin > count) return;
        first = begin - 1;
    }
    for (int i = first; i < std::min(count, first + kMaxCountInSV); ++i) {
        if (EndlessRankItemUI* row = TakeRow()) {
            PlaceRow(*row, i);
            m_usedRankItemUIs.push_back(row);
        }
    }
    if (myRank >= 0) {
        // Scrolls the first placed row to the top of the view: rank 50 of 200 begins at rank 46,
        // so first is 45 and y is 2700.
        content->anchoredPosition = {0, kItemHeight * static_cast<float>(first)};
        lastPosition = content->anchoredPosition;
    }
}

void EndlessRankManager::CB_ScrollViewValueChanged() {
    engine::RectTransform* content = m_rtScrollViewContent.Get();
    const int count = static_cast<int>(m_RankData.historyRankList.size());
    // A board of fewer than nine rows is already complete, since FillList starts it at index 0 and
    // places up to 11 rows.
    if (!content || count < kCountPerPage || m_usedRankItemUIs.empty()) return;
    const engine::Vector2 p = content->anchoredPosition;
    // Every row the view needs now, however far one event moved the list: the row at the
    // top of the view, one above it, and the rest below, at most kMaxCountInSV in all.
    const int top = static_cast<int>(std::floor(p.y / kItemHeight));
    // At y = 2700 top is 45, giving rows 44 to 54. The clamp absorbs overscroll: on a board of
    // 200, y = 12000 gives rows 189 to 199, and a negative y gives first = 0.
    const int first = std::clamp(top - 1, 0, std::max(0, count - kMaxCountInSV));
    const int last = std::min(count, first + kMaxCountInSV) - 1;
    std::vector<EndlessRankItemUI*> kept;
    // Rows that left the window are recycled before new ones are taken, so they can be reused at
    // once: moving from 44..54 to 45..55 turns row 44 into row 55.
    for (EndlessRankItemUI* row : m_usedRankItemUIs) {
        if (row->Index() >= first && row->Index() <= last) {
            kept.push_back(row);
        } else {
            Recycle(row);
        }
    }
    std::vector<EndlessRankItemUI*> shown;
    std::size_t k = 0;
    for (int i = first; i <= last; ++i) {
        // One cursor is enough because the used rows, and so the kept ones, are in ascending index
        // order. The new list is built in the same order for the next scroll.
        if (k < kept.size() && kept[k]->Index() == i) {
            shown.push_back(kept[k++]);
            continue;
        }
        if (EndlessRankItemUI* row = TakeRow()) {
            PlaceRow(*row, i);
            shown.push_back(row);
        }
    }
    m_usedRankItemUIs = std::move(shown);
    lastPosition = p;
}

void EndlessRankManager::UploadScore(int score) {
    // The next opening of the board asks the server again.
    if (Instance) Instance->ForceReqRankData = true;
    NetChecker* net = NetChecker::Instance;
    // An offline score is not queued; the call just ends, with the board already marked for a new
    // fetch.
    if (!net || !net->Online()) return;
    nlohmann::ordered_json body;
    body["platformName"] = MyPlatformExt::GetName(DonotDestroy::CurPlatform);
    body["platformID"] = OptionsHelper::LoginUserId();
    body["score"] = score;
    // Cutting between whole characters matters here, as dump() throws on a broken UTF-8 sequence.
    body["playerName"] =
        First32Characters(LocalDataManager::Instance ? LocalDataManager::Instance->PlayerName() : "玩家");
    // The callback captures nothing, so the reply may arrive after the scene that uploaded the
    // score has gone; its outcome is only logged.
    net->Post("uploadEndlessRank", body.dump(), [](bool ok, const std::string& text) {
        if (!ok) {
            engine::Log::Error("上传endless得分失败! 1");
            return;
        }
        const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
        if (!reply.is_object() || !reply.contains("code") || !IsInt(reply["code"])) {
            engine::Log::Error("The endless score reply has no int code");
        } else if (reply["code"].get<int>() != 100) {
            engine::Log::Error("上传endless得分失败! 2");
        }
    });
}

}  // namespace Common
