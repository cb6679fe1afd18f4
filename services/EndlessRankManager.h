#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "services/EndlessRankData.h"
#include "services/RankState.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Common {

class EndlessRankItemUI;

/// The endless board: fetched from the server when its panel opens (a held
/// board younger than 180 s is shown again unless an upload forced a new
/// one), shown in a list of at most 11 recycled rows over a content as tall
/// as the whole board; it also uploads a new personal best.
class EndlessRankManager : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessRankManager>& f);

    static constexpr float kItemHeight = 60;
    static constexpr int kCountPerPage = 9;
    static constexpr int kMaxCountInSV = 11;
    static constexpr double kCacheMs = 180000;
    static EndlessRankManager* Instance;

    /// The first rank the list shows for the player's place `meRank` on a board of `total`.
    static int CalBeginRank(int meRank, int total);

    engine::Ref<engine::GameObject> m_ObjEndlessMainMenu;
    engine::Ref<engine::GameObject> m_ObjLoading;
    engine::Ref<engine::GameObject> m_ObjLoadSuccess;
    engine::Ref<engine::GameObject> m_ObjLoadFailed;
    engine::Ref<engine::RectTransform> m_rtScrollViewContent;
    /// The row template: an inactive row under the content.
    engine::Ref<engine::GameObject> m_pfItem;
    engine::Ref<engine::Text> m_lbMyRank;
    /// The campaign column from which the endless section, and so its board, is open.
    int unlockColumn = 25;

    bool ForceReqRankData = false;
    /// Epoch ms; tests give a clock of their own.
    std::function<double()> nowMs;

    RankState State() const { return m_RankState; }
    const EndlessRankData& RankData() const { return m_RankData; }
    bool HasBoard() const { return m_HasBoard; }
    /// The rows shown, in index order.
    const std::vector<EndlessRankItemUI*>& ShownRows() const { return m_usedRankItemUIs; }
    /// Every row object made so far (shown or spare).
    int RowObjects() const { return m_RowObjects; }

    /// The fetch decision: the held board, or a request.
    void OnCheckRank();
    void ReqRankData();
    void Btn_Retry() { ReqRankData(); }
    void CB_ScrollViewValueChanged();
    /// Posts a new personal best. Static: the best of an endless run is uploaded while the menu,
    /// and with it the board, may not have been made yet; a board held by a manager is asked again.
    static void UploadScore(int score);
    /// Fills the list from the held board (only while the panel is active).
    void FillList();
    void OnRankReply(bool ok, const std::string& text);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetState(RankState state);
    EndlessRankItemUI* TakeRow();
    void Recycle(EndlessRankItemUI* row);
    void PlaceRow(EndlessRankItemUI& row, int index);
    void Fail();
    double Now() const;

    RankState m_RankState = RankState::Unknow;
    std::vector<engine::Ref<EndlessRankItemUI>> m_cachedRankItemUIs;
    std::vector<EndlessRankItemUI*> m_usedRankItemUIs;
    EndlessRankData m_RankData;
    bool m_HasBoard = false;
    double m_lastReceiveDataTimeMs = 0;
    bool m_requesting = false;
    engine::Vector2 lastPosition;
    int m_RowObjects = 0;
};

}  // namespace Common
