#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "modes/endless/ChallengeType.h"
#include "modes/endless/EndlessChallengeIconSliderDataSO.h"

/// The endless missions' texts, icons, colours and the trick kinds never drawn.
class EndlessChallengeDataSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<EndlessChallengeDataSO>& f);

    std::vector<std::string> ChallengeNames;
    std::vector<std::string> ChallengeDescriptions;
    std::vector<engine::AssetRef<EndlessChallengeIconSliderDataSO>> ChallengeIconSliderDatas;
    engine::AssetRef<EndlessChallengeIconSliderDataSO> defaultChallengeIconSliderDataArray;
    engine::Color challengeFinishedColor{0.3f, 0.9f, 0.3f, 1};
    engine::Color challengeActiveColor{1, 1, 1, 1};
    std::string endlessGameModeName = "无尽模式";
    std::string endlessGameModeLevelNumber = "∞";
    std::string endlessChallengePartCompletedString;
    std::string endlessChallengeSetCompletedString;
    std::string endlessChallengeFailedString;
    std::string endlessMissionResetOnNewLifeString;
    std::string endlessBiomeGenericName;
    std::vector<std::string> EndlessBiomeNames;
    std::vector<challengeType> bannedChallenges;

    /// Whether the asset is sound: a name per trick kind, a biome name per biome.
    bool valid = true;

    std::string GetNameByChallengeType(challengeType type) const;
    std::string GetDescriptionByChallengeType(challengeType type) const;
    const EndlessChallengeIconSliderDataSO* GetEndlessChallengeIconSliderDataArrayByChallengeType(
        challengeType type) const;
    /// The icon entry of every kind not banned, each entry once, in kind order.
    std::vector<const EndlessChallengeIconSliderDataSO*> GetAllUniqueIconSliderDataSOsInUse() const;
    bool IsBanned(challengeType type) const;

    void OnLoaded() override;
};
