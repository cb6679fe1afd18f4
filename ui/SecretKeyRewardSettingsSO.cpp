#include "ui/SecretKeyRewardSettingsSO.h"

#include "engine/scene/Fields.h"

void SecretKeyRewardSettingsSO::Describe(engine::Fields<SecretKeyRewardSettingsSO>& f) {
    f("every5Reward", &SecretKeyRewardSettingsSO::every5Reward);
    f("every10Reward", &SecretKeyRewardSettingsSO::every10Reward);
    f("every25Reward", &SecretKeyRewardSettingsSO::every25Reward);
    f("every50Reward", &SecretKeyRewardSettingsSO::every50Reward);
    f("every100Reward", &SecretKeyRewardSettingsSO::every100Reward);
}

std::optional<Reward> SecretKeyRewardSettingsSO::GetPriceDataForKeyAmount(int keyAmount) const {
    if (keyAmount % 5 != 0) return std::nullopt;
    if (keyAmount % 100 == 0) return every100Reward;
    if (keyAmount % 50 == 0) return every50Reward;
    if (keyAmount % 25 == 0) return every25Reward;
    if (keyAmount % 10 == 0) return every10Reward;
    return every5Reward;
}
