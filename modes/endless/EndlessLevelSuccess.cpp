/*
 * Fills the results panel of a finished endless run and counts its figures up in two stages.
 * OnGameSuccessStart copies the run's total, the earlier bests and the points of each source out
 * of the managers once, picks the best to compare with and puts the counters at zero. Step then
 * moves the counters from those copies, with the base class's star count as its clock although the
 * star row is hidden: the total at one star, the sources at two. OnStarAppears closes each stage
 * by writing the end values.
 */
#include "modes/endless/EndlessLevelSuccess.h"

#include <cmath>

#include "core/PlayfabDataManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "modes/endless/EndlessChallengeDataSO.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessChallengeUiHandler.h"
#include "modes/endless/EndlessPointManager.h"
#include "modes/endless/EndlessText.h"
#include "ui/GameSuccessUI.h"
#include "ui/LevelSuccessStarHandler.h"

// Describe is static and does not chain by itself, so the inherited fields have to be registered
// through Base.
void EndlessLevelSuccess::Describe(engine::Fields<EndlessLevelSuccess>& f) {
    f.Base<LevelSuccess>();
    f("pointsAmountInRunText", &EndlessLevelSuccess::pointsAmountInRunText);
    f("endlessPointsPreviousHighScoremountText", &EndlessLevelSuccess::endlessPointsPreviousHighScoremountText);
    f("comparedHighScoreText", &EndlessLevelSuccess::comparedHighScoreText);
    f("newHighScoreText", &EndlessLevelSuccess::newHighScoreText);
    f("scoreFromDistanceDrivenText", &EndlessLevelSuccess::scoreFromDistanceDrivenText);
    f("scoreFromFrontFlipsText", &EndlessLevelSuccess::scoreFromFrontFlipsText);
    f("scoreFromBackFlipsText", &EndlessLevelSuccess::scoreFromBackFlipsText);
    f("scoreFromRingsOfFireText", &EndlessLevelSuccess::scoreFromRingsOfFireText);
    f("newHighScoreGO", &EndlessLevelSuccess::newHighScoreGO);
    f("highScoreParent", &EndlessLevelSuccess::highScoreParent);
    f("scoreAnimator", &EndlessLevelSuccess::scoreAnimator);
}

namespace {
// An unset reference is skipped. Equal text is not assigned again, because Step comes here
// repeatedly while a counter may still show the same number.
void Set(const engine::Ref<engine::Text>& ref, const std::string& s) {
    if (engine::Text* t = ref.Get(); t && t->text != s) t->text = s;
}
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// Each source is rounded alone, so 10.4 and 10.4 show as 10 and 10 although together they make
// 20.8.
int Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void EndlessLevelSuccess::OnGameSuccessStart() {
    LevelSuccess::OnGameSuccessStart();
    Set(TitleText, "比赛结束!");
    if (levelSuccessStarHandler) levelSuccessStarHandler->gameObject().SetActive(false);
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    pointsHighScore = profile ? profile->PlayerData.endlessBestScore : 0;
    const EndlessPointManager* points = EndlessPointManager::Instance;
    pointsCollectedInLevel = points ? points->pointsAsInt() : 0;
    previousAllTimePointsHighScore = points ? points->previousPointsHighScore : 0;
    previousDailyHighScore = points ? points->previousDailyPointsHighScore : 0;
    // The comparison is strict, so a run that only equals the all-time best is set against
    // today's. With an all-time best of 500, a run of 600 shows 500 under the all-time label,
    // while a run of 500 takes the other branch. The record text is prepared in both branches,
    // beaten or not; it is the mark below that decides whether a record is announced.
    if (previousAllTimePointsHighScore < pointsCollectedInLevel) {
        Set(comparedHighScoreText, "历史最高分:");
        Set(endlessPointsPreviousHighScoremountText, EndlessText::N0(previousAllTimePointsHighScore));
        Set(newHighScoreText, "新的历史最高分!");
    } else {
        Set(comparedHighScoreText, "今日最高分:");
        Set(endlessPointsPreviousHighScoremountText, EndlessText::N0(previousDailyHighScore));
        Set(newHighScoreText, "新的今日最高分!");
    }
    // Stays hidden until the total has been counted, so the result is not given away early.
    if (engine::GameObject* mark = newHighScoreGO.Get()) mark->SetActive(false);
    // With no earlier score there is nothing to compare with, and the whole block is hidden.
    if (engine::GameObject* best = highScoreParent.Get()) best->SetActive(previousAllTimePointsHighScore > 0);
    Set(pointsAmountInRunText, "0");
    scoreFromDistance = points ? Nearest(points->pointsFromDistanceDuringRun) : 0;
    scoreFromBackFlips = points ? Nearest(points->pointsFromBackFlipsDuringRun) : 0;
    scoreFromFrontFlips = points ? Nearest(points->pointsFromFrontFlipsDuringRun) : 0;
    scoreFromRingsOfFire = points ? Nearest(points->pointsFromFlameWheelsDuringRun) : 0;
    // The results screen named the campaign level it last knew: the run is the endless mode's.
    const EndlessChallengeManager* missions = EndlessChallengeManager::Instance;
    // Without the manager or its data the two labels keep the text they had.
    const EndlessChallengeDataSO* data = missions ? missions->endlessChallengeDataSO.Get() : nullptr;
    if (GameSuccessUI* screen = gameObject().GetComponentInParent<GameSuccessUI>(true); screen && data) {
        Set(screen->levenNumberText, data->endlessGameModeLevelNumber);
        Set(screen->levelNameText, data->endlessGameModeName);
    }
    for (const auto* t :
         {&scoreFromDistanceDrivenText, &scoreFromBackFlipsText, &scoreFromFrontFlipsText, &scoreFromRingsOfFireText})
        Set(*t, "+0");
    if (EndlessChallengeUiHandler* hud = EndlessChallengeUiHandler::Instance) hud->gameObject().SetActive(false);
}

void EndlessLevelSuccess::Step(float dt) {
    LevelSuccess::Step(dt);
    const float progress = GetProgressOfSingleStarCountZeroToOne();
    // At a progress of 0.5 a total of 1200 reads 600.
    if (starsCounted == 1) {
        Set(pointsAmountInRunText, EndlessText::N0(progress * static_cast<float>(pointsCollectedInLevel)));
    } else if (starsCounted == 2) {
        Set(scoreFromDistanceDrivenText, EndlessText::N0(progress * static_cast<float>(scoreFromDistance)));
        Set(scoreFromBackFlipsText, EndlessText::N0(progress * static_cast<float>(scoreFromBackFlips)));
        Set(scoreFromFrontFlipsText, EndlessText::N0(progress * static_cast<float>(scoreFromFrontFlips)));
        Set(scoreFromRingsOfFireText, EndlessText::N0(progress * static_cast<float>(scoreFromRingsOfFire)));
    }
}

// The end values are written from the stored integers, so the final figures do not depend on how
// far progress had come at the last Step.
void EndlessLevelSuccess::OnStarAppears(int starCount) {
    if (starCount == 2) {
        Set(pointsAmountInRunText, EndlessText::N0(pointsCollectedInLevel));
        // Beating either best is enough: with 900 all-time and 300 today, a run of 500 gets the
        // mark, and the text chosen at the start already speaks of today's best.
        const bool beat =
            pointsCollectedInLevel > previousAllTimePointsHighScore || pointsCollectedInLevel > previousDailyHighScore;
        if (previousAllTimePointsHighScore > 0 && beat)
            if (engine::GameObject* mark = newHighScoreGO.Get()) mark->SetActive(true);
        if (engine::Animator* a = scoreAnimator.Get()) a->SetTrigger("ScoreCounted");
    } else if (starCount == 3) {
        Set(scoreFromDistanceDrivenText, "+" + EndlessText::N0(scoreFromDistance));
        Set(scoreFromBackFlipsText, "+" + EndlessText::N0(scoreFromBackFlips));
        Set(scoreFromFrontFlipsText, "+" + EndlessText::N0(scoreFromFrontFlips));
        Set(scoreFromRingsOfFireText, "+" + EndlessText::N0(scoreFromRingsOfFire));
    }
}
