#pragma once

#include <array>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
}

namespace Common {

class IAPExchangeItem;

/// The exchange tab of the store panel: four items of 5, 10, 20 and 50 gems.
class IAPTabExchange : public engine::Behaviour {
public:
    static void Describe(engine::Fields<IAPTabExchange>& f);

    const std::array<int, 4> kGemArr{5, 10, 20, 50};
    /// At most four.
    std::vector<engine::Ref<IAPExchangeItem>> m_ExchangeItemArr;

protected:
    void Start() override;
};

}  // namespace Common
