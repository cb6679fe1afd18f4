#pragma once

#include "ui/LevelSuccess.h"

/// The panel of races against a train: star 1 finished, star 2 train beaten, star 3 all coins.
class TrainRacingLevelSuccess : public LevelSuccess {
public:
    static void Describe(engine::Fields<TrainRacingLevelSuccess>& f);

    engine::Ref<engine::Text> CoinsCounterText;
    engine::Ref<engine::Animator> LevelFinishedAnimator;
    engine::Ref<engine::Animator> TrainBeatAnimator;
    engine::Ref<engine::Animator> CoinsCounterAnimator;

    void OnGameSuccessStart() override;
    void Step(float dt) override;
    void OnStarAppears(int starCount) override;
};
