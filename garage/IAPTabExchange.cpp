/*
 * Gives each exchange item its gem price by position when the tab starts; empty slots and items
 * beyond the four prices get none.
 */
#include "garage/IAPTabExchange.h"

#include "engine/scene/Fields.h"
#include "garage/IAPExchangeItem.h"

namespace Common {

void IAPTabExchange::Describe(engine::Fields<IAPTabExchange>& f) {
    f("m_ExchangeItemArr", &IAPTabExchange::m_ExchangeItemArr);
}

void IAPTabExchange::Start() {
    for (std::size_t i = 0; i < m_ExchangeItemArr.size() && i < kGemArr.size(); ++i) {
        if (IAPExchangeItem* item = m_ExchangeItemArr[i].Get()) item->InitByGem(kGemArr[i]);
    }
}

}  // namespace Common
