/*
 * Adapts the general success panel to races by extending two of its hooks. The start hook replaces
 * the title, and the star hook plays a result on the matching place's animator.
 */
#include "ui/RacingLevelSuccess.h"

#include <cstddef>

#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"

void RacingLevelSuccess::Describe(engine::Fields<RacingLevelSuccess>& f) {
    f.Base<LevelSuccess>();
    f("RaceFinishPositionAnimators3rdTo1st", &RacingLevelSuccess::RaceFinishPositionAnimators3rdTo1st);
}

void RacingLevelSuccess::OnGameSuccessStart() {
    const LevelController* level = LevelController::Instance;
    // On other levels this panel does nothing, not even the base class's start.
    if (!level || !level->IsRacingLevel()) return;
    skipButtonVisibilitySolved = false;
    LevelSuccess::OnGameSuccessStart();
    // Written after the base call, so that the race title has the last word.
    if (TitleText) TitleText->text = "比赛结束!";
}

void RacingLevelSuccess::OnStarAppears(int starCount) {
    LevelSuccess::OnStarAppears(starCount);
    const LevelController* level = LevelController::Instance;
    const int stars = level ? level->StarResult : 0;
    starAmountToAchieve = stars;
    const auto index = static_cast<std::size_t>(starCount - 1);
    if (starCount < 1 || index >= RaceFinishPositionAnimators3rdTo1st.size()) return;
    // With two stars, steps 1 and 2 (third and second place) play Success and step 3 (first place)
    // plays Failure.
    if (engine::Animator* a = RaceFinishPositionAnimators3rdTo1st[index].Get())
        a->SetTrigger(stars < starCount ? "Failure" : "Success");
}
