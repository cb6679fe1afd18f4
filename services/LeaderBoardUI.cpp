/*
 * Switches between the leaderboard tabs and passes records to the rows. Swipes step the current
 * type by one and go through SetLeaderboardTabs, which stores the type and updates the tabs'
 * looks. Row contents are not touched by a tab switch; callers supply them through
 * UpdateSingleLine.
 */
#include "services/LeaderBoardUI.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "services/LeaderBoardSingleLineUI.h"
#include "services/LeaderBoardTab.h"

LeaderBoardUI* LeaderBoardUI::Instance = nullptr;

void LeaderBoardUI::Describe(engine::Fields<LeaderBoardUI>& f) {
    f("leaderBoardSingleLineUIs", &LeaderBoardUI::leaderBoardSingleLineUIs);
    f("leaderBoardTabs", &LeaderBoardUI::leaderBoardTabs);
    f("timeUntilNextDayText", &LeaderBoardUI::timeUntilNextDayText);
    f.Method("OnSwipeLeft", &LeaderBoardUI::OnSwipeLeft);
    f.Method("OnSwipeRight", &LeaderBoardUI::OnSwipeRight);
}

// The latest screen to wake takes the slot, so OnDestroy clears it only if it still points at this
// one.
void LeaderBoardUI::Awake() { Instance = this; }

void LeaderBoardUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string LeaderBoardUI::GetTabNameByLeaderboardType(int type) {
    switch (type) {
        case 0:
            return "Daily";
        case 1:
            return "Yesterday";
        case 2:
            return "All Time";
        default:
            return "";
    }
}

void LeaderBoardUI::OnSwipeLeft() {
    // The last tab is the end: a swipe does not wrap, and the cast below stays within the
    // enumeration.
    if (currentLeaderboardType == LeaderboardType::ALL_TIME) return;
    SwitchVisibleLeaderBoardType(static_cast<LeaderboardType>(static_cast<int>(currentLeaderboardType) + 1));
}

void LeaderBoardUI::OnSwipeRight() {
    if (currentLeaderboardType == LeaderboardType::TODAY) return;
    SwitchVisibleLeaderBoardType(static_cast<LeaderboardType>(static_cast<int>(currentLeaderboardType) - 1));
}

void LeaderBoardUI::SetLeaderboardTabs(LeaderboardType type) {
    currentLeaderboardType = type;
    // Tab k stands for the type with value k, so the list order in the scene must match the
    // enumeration.
    for (std::size_t k = 0; k < leaderBoardTabs.size(); ++k)
        if (LeaderBoardTab* tab = leaderBoardTabs[k].Get())
            tab->SetActive(static_cast<int>(k) == static_cast<int>(type));
}

void LeaderBoardUI::UpdateSingleLine(int position, const std::string& name, int points,
                                     const std::string& flagCountryCode) {
    // Position counts from 1 here and from 0 in the record: position 1 fills row 0 with a record
    // at 0, which the row displays as 1.
    UpdateSingleLine(position, LeaderBoardSingleLineData{position - 1, name, points, flagCountryCode});
}

// Position picks the row, while the number displayed comes from the record; the two are not
// compared.
void LeaderBoardUI::UpdateSingleLine(int position, const LeaderBoardSingleLineData& record) {
    const int row = position - 1;
    if (row < 0 || row >= static_cast<int>(leaderBoardSingleLineUIs.size())) return;
    if (LeaderBoardSingleLineUI* line = leaderBoardSingleLineUIs[static_cast<std::size_t>(row)].Get())
        line->SetUpLeaderBoardSingleLineUI(record);
}
