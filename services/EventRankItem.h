#pragma once

namespace Common {

/// The player's place on one event level and how many won and lost it.
struct EventRankItem {
    /// 0 or less: not ranked.
    int rank = 0;
    int winCount = 0;
    int lostCount = 0;

    EventRankItem() = default;
    EventRankItem(int pRank, int pWinCount, int pLostCount) : rank(pRank), winCount(pWinCount), lostCount(pLostCount) {}
    bool operator==(const EventRankItem&) const = default;
};

}  // namespace Common
