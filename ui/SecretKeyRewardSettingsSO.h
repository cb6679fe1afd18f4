#pragma once

#include <optional>

#include "core/Reward.h"
#include "engine/scene/SettingsAsset.h"

namespace engine {
template <class T>
class Fields;
}

/// The rewards of the key milestones: every fifth key, with bigger ones at multiples of 10, 25, 50 and 100.
class SecretKeyRewardSettingsSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<SecretKeyRewardSettingsSO>& f);

    Reward every5Reward;
    Reward every10Reward;
    Reward every25Reward;
    Reward every50Reward;
    Reward every100Reward;

    /// None unless keyAmount is a positive multiple of 5; else the reward of its largest step.
    std::optional<Reward> GetPriceDataForKeyAmount(int keyAmount) const;
};
