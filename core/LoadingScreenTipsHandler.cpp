/*
 * Gathers the default tips and those fitting the selected level into one list, then puts a random
 * one, with its prefix, in tipText for LoadingScreenUI to show.
 */
#include "core/LoadingScreenTipsHandler.h"

#include <vector>

#include "core/LevelDataManager.h"
#include "engine/math/Random.h"

void LoadingScreenTipsHandler::ShowRandomTip() {
    std::vector<std::string> tips;
    auto add = [&tips](const engine::AssetRef<TipsAsset>& asset) {
        if (asset) tips.insert(tips.end(), asset->tipsArray.begin(), asset->tipsArray.end());
    };
    add(tipsDefault);
    const LevelData* level = LevelDataManager::Instance ? LevelDataManager::Instance->GetLevelData() : nullptr;
    if (level) {
        // Racing is tested first, so a level with both flags set gets only the racing tips besides
        // the defaults.
        if (level->IsRacingLevel) {
            add(racingLevelTips);
        } else if (level->IsTrainRacing) {
            add(trainRaceLevelTips);
        } else {
            add(basicLevelTips);
        }
    }
    if (tips.empty()) {
        tipText = "";
        return;
    }
    tipText = "提示: " + tips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(tips.size())))];
}
