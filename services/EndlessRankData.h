#pragma once

#include <vector>

#include "services/RankItemData.h"

namespace Common {

/// The endless board as the server last sent it: the player's own row and the rows best first.
class EndlessRankData {
public:
    RankItemData myRankItemData;
    std::vector<RankItemData> historyRankList;

    /// A made-up board of 200 rows (no request uses it).
    void FillFakeHistoryData();
    void FakeMyRankItem() { myRankItemData = RankItemData("我", 0, 22); }
};

}  // namespace Common
