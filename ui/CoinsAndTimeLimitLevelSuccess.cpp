/*
 * Counts up the coins and the finish time on the success panel, one after the other, in step with
 * the stars of the base class. While starsCounted equals a slot's number, Step animates that
 * slot's text; when the next star appears, OnStarAppears writes the final figure and fires the
 * success or failure trigger. The flag timeGoalSolved is shared by both, so the time verdict is
 * triggered once per showing.
 */
#include "ui/CoinsAndTimeLimitLevelSuccess.h"

#include <cmath>
#include <string>

#include "core/Helpers.h"
#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"

void CoinsAndTimeLimitLevelSuccess::Describe(engine::Fields<CoinsAndTimeLimitLevelSuccess>& f) {
    f.Base<LevelSuccess>();
    f("CoinsCounterText", &CoinsAndTimeLimitLevelSuccess::CoinsCounterText);
    f("TimeReachedInLevelCounterText", &CoinsAndTimeLimitLevelSuccess::TimeReachedInLevelCounterText);
    f("CoinsTargetText", &CoinsAndTimeLimitLevelSuccess::CoinsTargetText);
    f("TimeTargetText", &CoinsAndTimeLimitLevelSuccess::TimeTargetText);
    f("LevelFinishedAnimator", &CoinsAndTimeLimitLevelSuccess::LevelFinishedAnimator);
    f("CoinsCounterAnimator", &CoinsAndTimeLimitLevelSuccess::CoinsCounterAnimator);
    f("TimeReachedInLevelAnimator", &CoinsAndTimeLimitLevelSuccess::TimeReachedInLevelAnimator);
}

void CoinsAndTimeLimitLevelSuccess::OnGameSuccessStart() {
    LevelSuccess::OnGameSuccessStart();
    if (CoinsCounterText) CoinsCounterText->text = "0/" + std::to_string(coinsTarget);
    if (TimeTargetText) TimeTargetText->text = Helpers::FormatRaceTime(timeTarget, 2) + "s";
    // Cleared for each showing, otherwise a second run of the panel would give no time verdict.
    timeGoalSolved = false;
}

void CoinsAndTimeLimitLevelSuccess::SetTimeText(float time) {
    if (!TimeReachedInLevelCounterText) return;
    TimeReachedInLevelCounterText->text = Helpers::FormatRaceTime(time, 2) + "<color=white> / " +
                                          std::to_string(static_cast<int>(timeTarget)) + " s</color>";
}

void CoinsAndTimeLimitLevelSuccess::Step(float dt) {
    LevelSuccess::Step(dt);
    const float progress = GetProgressOfSingleStarCountZeroToOne();
    if (starsCounted == CoinSlot() && CoinsCounterText) {
        // Rounds down, so with 7 coins at half progress the text shows 3.
        const int shown = static_cast<int>(std::floor(progress * static_cast<float>(coinsCollected)));
        CoinsCounterText->text = std::to_string(shown) + "/" + std::to_string(coinsTarget);
    }
    if (starsCounted == TimeSlot()) {
        const float running = playerFinishTime * progress;
        SetTimeText(running);
        // The failure shows the moment the running time reaches the target: with a target of 30
        // and a finish time of 40 that is at progress 0.75. At full progress the decision is left
        // to OnStarAppears, which knows whether the star was earned, so a time that only meets the
        // target at the very end is not failed here.
        if (!timeGoalSolved && running >= timeTarget && progress < 1.0f) {
            timeGoalSolved = true;
            if (TimeReachedInLevelAnimator) TimeReachedInLevelAnimator->SetTrigger("Failure");
        }
    }
}

void CoinsAndTimeLimitLevelSuccess::OnStarAppears(int starCount) {
    LevelSuccess::OnStarAppears(starCount);
    const bool earned = IsEarned(starCount);
    if (starCount == 1 && earned && LevelFinishedAnimator) LevelFinishedAnimator->SetTrigger("Success");
    // Slot n is closed by star n + 1, because the star appears once its slot has been counted.
    if (starCount == CoinSlot() + 1) {
        // The count settles on the coins picked up even when they were not all:
        // the last frame of the slot may still show one fewer.
        if (CoinsCounterText)
            CoinsCounterText->text = std::to_string(coinsCollected) + "/" + std::to_string(coinsTarget);
        if (CoinsCounterAnimator) CoinsCounterAnimator->SetTrigger(earned ? "Success" : "Failure");
    }
    if (starCount == TimeSlot() + 1) {
        SetTimeText(playerFinishTime);
        // Skipped when Step has already announced the failure, so the animator does not get a
        // second trigger.
        if (!timeGoalSolved) {
            timeGoalSolved = true;
            if (TimeReachedInLevelAnimator) TimeReachedInLevelAnimator->SetTrigger(earned ? "Success" : "Failure");
        }
    }
    // Stars 1 and 2 open the next slot: its counting sound.
    if (starCount <= 2 && SoundController::Instance) {
        // Star n also opens slot n, so its number tells which of the two counts begins now.
        if (starCount == TimeSlot()) {
            SoundController::Instance->PlayTimeBeingCountedSound();
        } else {
            SoundController::Instance->PlayCoinsBeingCountedSound();
        }
    }
}
