#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "ui/RewardType.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class Text;
}  // namespace engine

/// One reward line of a screen that pays: the reward's icon, its currency's
/// icon and "+amount", or the unlocked-item look for anything beyond gems.
class SingleRewardItem : public engine::Behaviour {
public:
    struct UiLinks {
        engine::Ref<engine::Image> rewardIconImage;
        engine::Ref<engine::Image> currencyIconImage;
        engine::Ref<engine::GameObject> currencyParent;
        engine::Ref<engine::GameObject> unlockedItemParent;
        engine::Ref<engine::Text> amountText;
        engine::Ref<engine::Text> unlockedText;
        static void Describe(engine::Fields<UiLinks>& f);
    };
    struct RewardProperties {
        RewardType rewardType = RewardType::COINS;
        engine::AssetRef<engine::Sprite> rewardIconSprite;
        engine::AssetRef<engine::Sprite> currencyIconSprite;
        static void Describe(engine::Fields<RewardProperties>& f);
    };

    static void Describe(engine::Fields<SingleRewardItem>& f);

    UiLinks uiLinks;
    RewardProperties coinsRewardProperties{RewardType::COINS, {}, {}};
    RewardProperties gemsRewardProperties{RewardType::GEMS, {}, {}};

    /// Shows `rewardedAmount` of the reward kind with that kind's icons.
    void SetRewardUi(RewardType rt, int rewardedAmount);
};
