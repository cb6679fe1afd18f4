/*
 * Adds a coin counter and an animation for each of three stars to the base success panel. The
 * overrides run the base version first, then their own part. The counter opens at zero, climbs
 * while starsCounted is 2 and gets its final text when the third star appears.
 */
#include "ui/TrainRacingLevelSuccess.h"

#include <cmath>
#include <string>

#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"

void TrainRacingLevelSuccess::Describe(engine::Fields<TrainRacingLevelSuccess>& f) {
    f.Base<LevelSuccess>();
    f("CoinsCounterText", &TrainRacingLevelSuccess::CoinsCounterText);
    f("LevelFinishedAnimator", &TrainRacingLevelSuccess::LevelFinishedAnimator);
    f("TrainBeatAnimator", &TrainRacingLevelSuccess::TrainBeatAnimator);
    f("CoinsCounterAnimator", &TrainRacingLevelSuccess::CoinsCounterAnimator);
}

void TrainRacingLevelSuccess::OnGameSuccessStart() {
    LevelSuccess::OnGameSuccessStart();
    if (CoinsCounterText) CoinsCounterText->text = "0/" + std::to_string(coinsTarget);
}

void TrainRacingLevelSuccess::Step(float dt) {
    LevelSuccess::Step(dt);
    if (starsCounted == 2 && CoinsCounterText) {
        const float progress = GetProgressOfSingleStarCountZeroToOne();
        // Floor keeps the number from running ahead of the progress: 7 coins at 0.5 give 3.5,
        // shown as 3.
        const int shown = static_cast<int>(std::floor(progress * static_cast<float>(coinsCollected)));
        CoinsCounterText->text = std::to_string(shown) + "/" + std::to_string(coinsTarget);
    }
}

void TrainRacingLevelSuccess::OnStarAppears(int starCount) {
    LevelSuccess::OnStarAppears(starCount);
    // With two stars achieved, stars 1 and 2 fire Success and star 3 fires Failure.
    const char* trigger = starCount > starAmountToAchieve ? "Failure" : "Success";
    switch (starCount) {
        case 1:
            if (LevelFinishedAnimator) LevelFinishedAnimator->SetTrigger(trigger);
            break;
        case 2:
            if (TrainBeatAnimator) TrainBeatAnimator->SetTrigger(trigger);
            if (SoundController::Instance) SoundController::Instance->PlayCoinsBeingCountedSound();
            break;
        case 3:
            // The climb may have stopped short of full progress, so the exact total is written
            // here.
            if (CoinsCounterText)
                CoinsCounterText->text = std::to_string(coinsCollected) + "/" + std::to_string(coinsTarget);
            if (CoinsCounterAnimator) CoinsCounterAnimator->SetTrigger(trigger);
            break;
        default:
            break;
    }
}
