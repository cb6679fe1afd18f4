#pragma once

#include <vector>

#include "services/EventRankItem.h"

namespace Common {

/// The three places of today's event levels, in schedule order.
struct EventRankData {
    std::vector<EventRankItem> m_RankDataLst;
};

}  // namespace Common
