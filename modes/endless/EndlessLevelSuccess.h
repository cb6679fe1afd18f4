#pragma once

#include "ui/LevelSuccess.h"

/// The results panel of an endless run: the run's score counted up against
/// the previous all-time or today's best, then the score of each source.
class EndlessLevelSuccess : public LevelSuccess {
public:
    static void Describe(engine::Fields<EndlessLevelSuccess>& f);

    engine::Ref<engine::Text> pointsAmountInRunText;
    engine::Ref<engine::Text> endlessPointsPreviousHighScoremountText;
    engine::Ref<engine::Text> comparedHighScoreText;
    engine::Ref<engine::Text> newHighScoreText;
    engine::Ref<engine::Text> scoreFromDistanceDrivenText;
    engine::Ref<engine::Text> scoreFromFrontFlipsText;
    engine::Ref<engine::Text> scoreFromBackFlipsText;
    engine::Ref<engine::Text> scoreFromRingsOfFireText;
    engine::Ref<engine::GameObject> newHighScoreGO;
    engine::Ref<engine::GameObject> highScoreParent;
    engine::Ref<engine::Animator> scoreAnimator;

    int pointsHighScore = 0;
    int pointsCollectedInLevel = 0;
    int previousAllTimePointsHighScore = 0;
    int previousDailyHighScore = 0;
    int scoreFromDistance = 0;
    int scoreFromFrontFlips = 0;
    int scoreFromBackFlips = 0;
    int scoreFromRingsOfFire = 0;

    void OnGameSuccessStart() override;
    void Step(float dt) override;
    void OnStarAppears(int starCount) override;
};
