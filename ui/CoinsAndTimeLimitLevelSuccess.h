#pragma once

#include "ui/LevelSuccess.h"

/// The panel of ordinary levels: star 1 for finishing, stars 2 and 3 for the
/// time and the coins, the earned one counted first.
class CoinsAndTimeLimitLevelSuccess : public LevelSuccess {
public:
    static void Describe(engine::Fields<CoinsAndTimeLimitLevelSuccess>& f);

    engine::Ref<engine::Text> CoinsCounterText;
    engine::Ref<engine::Text> TimeReachedInLevelCounterText;
    engine::Ref<engine::Text> CoinsTargetText;
    engine::Ref<engine::Text> TimeTargetText;
    engine::Ref<engine::Animator> LevelFinishedAnimator;
    engine::Ref<engine::Animator> CoinsCounterAnimator;
    engine::Ref<engine::Animator> TimeReachedInLevelAnimator;
    bool timeGoalSolved = false;

    void OnGameSuccessStart() override;
    void Step(float dt) override;
    void OnStarAppears(int starCount) override;

private:
    void SetTimeText(float time);
};
