#pragma once

#include "services/EventRankItem.h"

namespace Common {

/// An event level card as the rank client hands it the player's place; the
/// event screens above implement it and register their three cards.
class IEventRankCard {
public:
    virtual void UpdateRank(const EventRankItem& item) = 0;

protected:
    ~IEventRankCard() = default;
};

}  // namespace Common
