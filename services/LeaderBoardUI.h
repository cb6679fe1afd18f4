#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "services/LeaderBoardSingleLineData.h"
#include "services/LeaderboardType.h"

namespace engine {
template <class T>
class Fields;
class Text;
}  // namespace engine

class LeaderBoardSingleLineUI;
class LeaderBoardTab;

/// The old three-tab leaderboard screen. Its data side is gone: it switches
/// tabs and fills rows when asked, and does nothing by itself.
class LeaderBoardUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LeaderBoardUI>& f);
    static LeaderBoardUI* Instance;

    std::vector<engine::Ref<LeaderBoardSingleLineUI>> leaderBoardSingleLineUIs;
    std::vector<engine::Ref<LeaderBoardTab>> leaderBoardTabs;
    engine::Ref<engine::Text> timeUntilNextDayText;
    LeaderboardType currentLeaderboardType = LeaderboardType::TODAY;
    bool hasBeenInitialized = false;

    static std::string GetTabNameByLeaderboardType(int type);
    void SwitchVisibleLeaderBoardType(LeaderboardType type) { SetLeaderboardTabs(type); }
    void OnSwipeLeft();
    void OnSwipeRight();
    void SetLeaderboardTabs(LeaderboardType type);
    /// Fills row position - 1, when it exists.
    void UpdateSingleLine(int position, const std::string& name, int points, const std::string& flagCountryCode);
    void UpdateSingleLine(int position, const LeaderBoardSingleLineData& record);
    void Initialize() {}
    void ShowCurrentLeaderBoardUI() {}

protected:
    void Awake() override;
    void OnDestroy() override;
};
