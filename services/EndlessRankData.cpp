/*
 * Replaces the board's rows with 200 made-up ones, ranked 1 to 200.
 */
#include "services/EndlessRankData.h"

#include <string>

namespace Common {

void EndlessRankData::FillFakeHistoryData() {
    historyRankList.clear();
    for (int i = 0; i < 200; ++i) historyRankList.emplace_back("玩家-" + std::to_string(9000 + i), i + 1, i + 1000);
}

}  // namespace Common
