#pragma once

#include <vector>

#include "core/Reward.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Text;
}  // namespace engine

/// The reward panel of a screen that pays: a coin line and a gem line.
class RewardReceived : public engine::Behaviour {
public:
    struct RewardReceivedUI {
        engine::Ref<engine::GameObject> gemsParent;
        engine::Ref<engine::GameObject> coinsParent;
        engine::Ref<engine::Text> gemsAmountText;
        engine::Ref<engine::Text> coinsAmountText;
        static void Describe(engine::Fields<RewardReceivedUI>& f);
    };

    static void Describe(engine::Fields<RewardReceived>& f);

    RewardReceivedUI rewardReceivedUI;

    /// Shows a line per coin or gem reward with "+amount"; other currencies are left out.
    void ShowRewards(const std::vector<Reward>& rewards);
};
