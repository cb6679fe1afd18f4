#include "ui/SecretKeyRewardUI.h"

#include "core/Car.h"
#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/PictureListSO.h"
#include "core/SoundController.h"
#include "engine/math/Random.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIExtensions.h"

void SecretKeyRewardUI::Describe(engine::Fields<SecretKeyRewardUI>& f) {
    f("carUiIconHandlerSO", &SecretKeyRewardUI::carUiIconHandlerSO);
    f("carRewardParent", &SecretKeyRewardUI::carRewardParent);
    f("carIcon", &SecretKeyRewardUI::carIcon);
    f("keyAmountNeededText", &SecretKeyRewardUI::keyAmountNeededText);
    f("rectTransform", &SecretKeyRewardUI::rectTransform);
    f("rewardTypeParents", &SecretKeyRewardUI::rewardTypeParents);
    f("rewardTypeClaimEffectsParents", &SecretKeyRewardUI::rewardTypeClaimEffectsParents);
    f("rewardTypeAmountTexts", &SecretKeyRewardUI::rewardTypeAmountTexts);
}

void SecretKeyRewardUI::Awake() {
    if (const engine::RectTransform* rt = rectTransform.Get()) rectTransformRightValueMax = UIExtensions::GetRight(*rt);
}

void SecretKeyRewardUI::SetReward(SecretKeySliderRewardType type, int rewardAmount, int keyAmountNeeded) {
    currentSecretKeySliderRewardType = type;
    keyAmount = keyAmountNeeded;
    for (const auto& effect : rewardTypeClaimEffectsParents) {
        if (effect) effect->SetActive(false);
    }
    if (keyAmountNeededText) keyAmountNeededText->text = std::to_string(keyAmountNeeded);
    const auto index = static_cast<std::size_t>(type);
    for (std::size_t i = 0; i < rewardTypeParents.size(); ++i) {
        if (rewardTypeParents[i]) rewardTypeParents[i]->SetActive(i == index);
    }
    if (index < rewardTypeAmountTexts.size() && rewardTypeAmountTexts[index])
        rewardTypeAmountTexts[index]->text = std::to_string(rewardAmount);
    const Car car = CarDataManager::GetCarThatOpensAtKeyAmountOrNone(keyAmountNeeded);
    if (carRewardParent) carRewardParent->SetActive(car != Car::None);
    if (car != Car::None && carIcon) {
        if (PictureListSO* icons = carUiIconHandlerSO.Get()) {
            if (auto sprite = icons->Get(CarExtensionMethods::GetEnumName(car))) carIcon->SetSprite(std::move(sprite));
        }
    }
}

void SecretKeyRewardUI::MoveInRelationToParentZeroIsLeftOneIsRight(float zeroToOne) {
    if (engine::RectTransform* rt = rectTransform.Get())
        UIExtensions::SetRight(*rt, rectTransformRightValueMax * (1 - zeroToOne));
}

void SecretKeyRewardUI::StartRewardCollectedAnimation() {
    if (SoundController* sound = SoundController::Instance)
        sound->PlayOneSfxClip(sound->CarUpgradedClip, engine::Random::Range(0.95f, 1.05f), 1);
    const auto index = static_cast<std::size_t>(currentSecretKeySliderRewardType);
    if (index < rewardTypeClaimEffectsParents.size() && rewardTypeClaimEffectsParents[index])
        rewardTypeClaimEffectsParents[index]->SetActive(true);
}
