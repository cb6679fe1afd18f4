/*
 * Lights one star per call and, on reaching the third, plays the prize animation if GameUI has
 * asked for it. LevelSuccess calls it for earned stars only, so starIndex is the number earned so
 * far.
 */
#include "ui/LevelSuccessStarHandler.h"

#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "ui/GameUI.h"

void LevelSuccessStarHandler::Describe(engine::Fields<LevelSuccessStarHandler>& f) {
    f("starAnimators", &LevelSuccessStarHandler::starAnimators);
    f("threeStarsPrizeAnimation", &LevelSuccessStarHandler::threeStarsPrizeAnimation);
}

void LevelSuccessStarHandler::AnimateNextStarAppears() {
    if (starIndex >= 0 && starIndex < static_cast<int>(starAnimators.size())) {
        if (engine::Animator* a = starAnimators[static_cast<std::size_t>(starIndex)].Get())
            a->SetBool("hasAppeared", true);
    }
    // Advances even when the animator is missing, so the prize still comes with the third star.
    ++starIndex;
    if (starIndex < 3) return;
    GameUI* ui = GameUI::Instance;
    if (ui && ui->showThreeStarPrizeAnimation) {
        if (threeStarsPrizeAnimation) threeStarsPrizeAnimation->SetTrigger("prizeWon");
        if (GameManager::Instance) GameManager::Instance->CheckForUncountedGems();
    }
    // Clearing the request keeps a later call from repeating the prize.
    if (ui) ui->showThreeStarPrizeAnimation = false;
}
