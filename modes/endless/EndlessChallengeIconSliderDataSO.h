#pragma once

#include <string>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "engine/ui/Sprite.h"
#include "modes/endless/ChallengeType.h"

/// How one trick kind shows in the endless mission rows and in the menu's
/// trick descriptions.
class EndlessChallengeIconSliderDataSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<EndlessChallengeIconSliderDataSO>& f) {
        f("challengeType", &EndlessChallengeIconSliderDataSO::challengeType_);
        f("iconSprite", &EndlessChallengeIconSliderDataSO::iconSprite);
        f("iconFile", &EndlessChallengeIconSliderDataSO::iconFile);
        f("sliderSpriteWhenIncreasing", &EndlessChallengeIconSliderDataSO::sliderSpriteWhenIncreasing);
        f("sliderSpriteNormally", &EndlessChallengeIconSliderDataSO::sliderSpriteNormally);
        f("usesSlider", &EndlessChallengeIconSliderDataSO::usesSlider);
        f("amountInSingleInstance", &EndlessChallengeIconSliderDataSO::amountInSingleInstance);
        f("iconDescription", &EndlessChallengeIconSliderDataSO::iconDescription);
    }

    /// The icon is decoded from `iconFile` when no sprite is set.
    void OnLoaded() override;

    ::challengeType challengeType_ = ::challengeType::frontFlip;
    engine::AssetRef<engine::Sprite> iconSprite;
    /// A PNG under the resource folder: the icon's picture.
    std::string iconFile;
    engine::AssetRef<engine::Sprite> sliderSpriteWhenIncreasing;
    engine::AssetRef<engine::Sprite> sliderSpriteNormally;
    bool usesSlider = true;
    /// How many of the trick one pass needs (a double flip 2): shown as "2X".
    int amountInSingleInstance = 1;
    std::string iconDescription;
};
