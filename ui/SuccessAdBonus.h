#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Text;
}  // namespace engine

/// The two amount texts of the double-reward advert button.
class SuccessAdBonus : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SuccessAdBonus>& f);

    engine::Ref<engine::Text> coinsAmountText;
    engine::Ref<engine::Text> gemsAmountText;
};
