/*
 * Plays out the result of a finished level on a single clock, timeSinceStart. OnGameSuccessStart
 * copies the result out of LevelController, rewinds the clock and hides the buttons, so it has to
 * run before the steps of a new result. Update then feeds the frame time to Step, which counts the
 * star slots and starts the later phases, each held to one run by its solved flag. A tap only
 * moves the clock; the next Step acts on it.
 */
#include "ui/LevelSuccess.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/Helpers.h"
#include "core/LevelDataManager.h"
#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "ui/LevelSuccessStarHandler.h"
#include "ui/MyBtnLayout.h"

void LevelSuccess::Describe(engine::Fields<LevelSuccess>& f) {
    f("levelSuccessStarHandler", &LevelSuccess::levelSuccessStarHandler);
    f("newHighScoreAnimator", &LevelSuccess::newHighScoreAnimator);
    f("threeStarPriceAnimator", &LevelSuccess::threeStarPriceAnimator);
    f("FlipCoinBonusAmountText", &LevelSuccess::FlipCoinBonusAmountText);
    f("TitleText", &LevelSuccess::TitleText);
    f("TimeCounterGeneralText", &LevelSuccess::TimeCounterGeneralText);
    f("m_MyBtnLayout", &LevelSuccess::m_MyBtnLayout);
    f.Method("OnSkipToNextPhase", &LevelSuccess::OnSkipToNextPhase);
}

void LevelSuccess::OnGameSuccessStart() {
    const LevelController* level = LevelController::Instance;
    starAmountToAchieve = level ? level->StarResult : 0;
    totalCoinsCollected = level ? level->CoinsCombined() : 0;
    starsCounted = 0;
    timeSinceStart = 0;
    flipCoinCountSolved = xpSolved = navigationButtonsSolved = false;
    highScoreSolved = threeStarPriceSolved = adAppearSolved = useOnlyNextButtonAnimation = false;
    coinsCollected = level ? level->CoinsCollected : 0;
    coinsTarget = level ? level->totalCoinsInLevel : 0;
    playerFinishTime = level ? level->GameTime : 0;
    timeTarget = level ? level->targetTimeInLevel : 0;
    // Without a level both sides of each test are zero, so both goals count as achieved. Finishing
    // exactly on the target time also counts.
    CoinGoalAchieved = coinsCollected == coinsTarget;
    TimeLimitGoalAchieved = timeTarget >= playerFinishTime;
    // Moves the time to the second slot when only the coin goal was met: 10 of 10 coins and 42 s
    // against a target of 40 s make TimeSlot() 2.
    CountCoinsBeforeTimeLimit = CoinGoalAchieved && !TimeLimitGoalAchieved;
    const std::string code = LevelDataManager::Instance ? LevelDataManager::Instance->GetLevelCode() : std::string();
    if (TitleText) TitleText->text = "完成关卡 " + code;
    if (levelSuccessStarHandler) levelSuccessStarHandler->gameObject().SetActive(true);
    if (engine::Transform* column = m_MyBtnLayout ? &m_MyBtnLayout->transform() : nullptr) {
        auto find = [column](const char* name) -> engine::GameObject* {
            engine::Transform* t = column->Find(name);
            return t ? &t->gameObject() : nullptr;
        };
        m_ObjBtnMenu = find("btn_menu");
        m_ObjBtnReplay = find("btn_replay");
        m_ObjBtnContinue = find("btn_continue");
        m_ObjBtnSkip = find("btn_skip");
        m_ObjBtnGemSkip = find("btn_gem_skip");
    }
    for (auto* b : {&m_ObjBtnMenu, &m_ObjBtnReplay, &m_ObjBtnContinue, &m_ObjBtnSkip, &m_ObjBtnGemSkip}) {
        if (engine::GameObject* go = b->Get()) go->SetActive(false);
    }
}

void LevelSuccess::Update() { Step(engine::Time::DeltaTime()); }

void LevelSuccess::Step(float dt) {
    timeSinceStart += dt;
    // Counts at most one star per call, at 0.6, 1.2 and 1.8 s; after a long frame the remaining
    // stars follow on the next calls.
    if (starsCounted <= 2 && timeSinceStart >= timePerStarToBeCounted * static_cast<float>(starsCounted + 1)) {
        ++starsCounted;
        OnStarAppears(starsCounted);
    }
    // The running time starts once starsCounted reaches the slot's number, so slot 1 runs from 0.6
    // to 1.2 s and slot 2 from 1.2 to 1.8 s.
    if (starsCounted == TimeSlot() && TimeCounterGeneralText) {
        TimeCounterGeneralText->text =
            Helpers::FormatRaceTime(playerFinishTime * GetProgressOfSingleStarCountZeroToOne(), 2);
    }
    // The stars end at 1.8 s, which puts the flips there, the experience at 2.4 s and the buttons
    // at 3.2 s. These phases test the clock and not starsCounted.
    const float starsEnd = timePerStarToBeCounted * 3;
    if (!flipCoinCountSolved && timeSinceStart >= starsEnd) {
        flipCoinCountSolved = true;
        const LevelController* level = LevelController::Instance;
        const int flips = level ? level->BackflipsDone + level->FrontflipsDone : 0;
        if (FlipCoinBonusAmountText) FlipCoinBonusAmountText->text = "+" + std::to_string(flips);
    }
    if (!xpSolved && timeSinceStart >= starsEnd + timeAfterStars_XpAdded) {
        xpSolved = true;
        if (GameManager* game = GameManager::Instance) {
            game->ExperienceRewardRitualTriggeredOnlyManually = false;
            game->CheckForUncountedExperience();
        }
    }
    if (!navigationButtonsSolved && timeSinceStart >= starsEnd + timeAfterStars_NavigationButtonsAppear) {
        navigationButtonsSolved = true;
        ShowNavigationButtons();
    }
}

void LevelSuccess::ShowNavigationButtons() {
    const GameManager* game = GameManager::Instance;
    const LevelController* level = LevelController::Instance;
    const bool endless = game && game->IsEndless;
    // A race outside a cup that earned no star offers no continue button, only the gem skip where
    // the game allows it. Endless mode is tested first and keeps just menu and replay.
    const bool lostRace = level && level->IsRacingLevel() && !(game && game->IsCup) && starAmountToAchieve <= 0;
    std::vector<engine::GameObject*> shown{m_ObjBtnMenu.Get(), m_ObjBtnReplay.Get()};
    if (endless) {
    } else if (lostRace) {
        if (game && game->ThisLevelCanSkip()) shown.push_back(m_ObjBtnGemSkip.Get());
    } else {
        shown.push_back(m_ObjBtnContinue.Get());
    }
    ShowBtn(shown);
}

void LevelSuccess::OnSkipToNextPhase() {
    if (starsCounted > 2) {
        timeSinceStart += 1;
    } else {
        // Jumps to the next star's threshold: with one star counted the clock becomes 1.2 s, and
        // the next Step counts the second.
        timeSinceStart = timePerStarToBeCounted * static_cast<float>(starsCounted + 1);
    }
}

void LevelSuccess::OnStarAppears(int starCount) {
    if (IsEarned(starCount)) {
        if (SoundController::Instance) SoundController::Instance->PlayStarAppearsSound();
        if (levelSuccessStarHandler) levelSuccessStarHandler->AnimateNextStarAppears();
    }
    // The slot after the time's own writes the exact finish time, because the last running frame
    // usually stops short of full progress.
    if (starCount == TimeSlot() + 1 && TimeCounterGeneralText) {
        TimeCounterGeneralText->text = Helpers::FormatRaceTime(playerFinishTime, 2);
    }
}

void LevelSuccess::ShowBtn(const std::vector<engine::GameObject*>& objects) {
    for (engine::GameObject* go : objects) {
        if (go) go->SetActive(true);
    }
    // The layout runs after the buttons are switched on, so it works with their final active
    // states.
    if (m_MyBtnLayout) m_MyBtnLayout->LayoutChildren();
}

// Progress within the current slot: with one star counted at 0.9 s, (0.9 - 0.6) / 0.6 gives 0.5,
// so a 40 s finish reads as 20 s.
float LevelSuccess::GetProgressOfSingleStarCountZeroToOne() const {
    const float slot = timePerStarToBeCounted;
    return std::clamp((timeSinceStart - slot * static_cast<float>(starsCounted)) / slot, 0.0f, 1.0f);
}

float LevelSuccess::GetTimeProgressZeroToOne(float start, float end) const {
    if (end == 0) return timeSinceStart >= start ? 1.0f : 0.0f;
    return std::clamp((timeSinceStart - start) / end, 0.0f, 1.0f);
}
