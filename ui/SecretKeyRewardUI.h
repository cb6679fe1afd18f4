#pragma once

#include <string>
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "ui/SecretKeySliderRewardType.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class PictureListSO;

/// One milestone marker on the key bar: the key total, the reward's look and
/// amount, and the car that opens at that total.
class SecretKeyRewardUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SecretKeyRewardUI>& f);

    /// The car pictures, named by the car's enumeration name.
    engine::AssetRef<PictureListSO> carUiIconHandlerSO;
    engine::Ref<engine::GameObject> carRewardParent;
    engine::Ref<engine::Image> carIcon;
    engine::Ref<engine::Text> keyAmountNeededText;
    engine::Ref<engine::RectTransform> rectTransform;
    /// By SecretKeySliderRewardType.
    std::vector<engine::Ref<engine::GameObject>> rewardTypeParents;
    std::vector<engine::Ref<engine::GameObject>> rewardTypeClaimEffectsParents;
    std::vector<engine::Ref<engine::Text>> rewardTypeAmountTexts;
    float rectTransformRightValueMax = 0;
    SecretKeySliderRewardType currentSecretKeySliderRewardType = SecretKeySliderRewardType::COLLECTED;
    /// The key total the marker was last set to.
    int keyAmount = 0;

    void SetReward(SecretKeySliderRewardType type, int rewardAmount, int keyAmountNeeded);
    /// 0 puts the marker at the bar's left end, 1 at its right end.
    void MoveInRelationToParentZeroIsLeftOneIsRight(float zeroToOne);
    void StartRewardCollectedAnimation();

protected:
    void Awake() override;
};
