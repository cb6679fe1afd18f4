#pragma once

#include <string>

#include "core/TipsAsset.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// Picks the tip a loading screen shows, from the default tips and those of
/// the kind of level being loaded.
class LoadingScreenTipsHandler : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LoadingScreenTipsHandler>& f) {
        f("tipsDefault", &LoadingScreenTipsHandler::tipsDefault);
        f("racingLevelTips", &LoadingScreenTipsHandler::racingLevelTips);
        f("trainRaceLevelTips", &LoadingScreenTipsHandler::trainRaceLevelTips);
        f("basicLevelTips", &LoadingScreenTipsHandler::basicLevelTips);
    }

    engine::AssetRef<TipsAsset> tipsDefault;
    engine::AssetRef<TipsAsset> racingLevelTips;
    engine::AssetRef<TipsAsset> trainRaceLevelTips;
    engine::AssetRef<TipsAsset> basicLevelTips;
    /// The text on screen.
    std::string tipText;

    void ShowRandomTip();
};
