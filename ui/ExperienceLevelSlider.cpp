/*
 * Counts the shown experience up from the stored amount to the profile's total, one level at a
 * time. StartCountingNewExperinceValue sets the goal and speed, Update moves the amount and raises
 * the level at each threshold, and StartNextSegment sets the speed for the stretch that follows.
 * LocalDataManager keeps the amount already shown, written ahead to the segment's end when a
 * segment starts. A level-up screen holds the count through pausedForLevelUp until
 * OnLevelUpFinished, which ExperienceLevelUpUI calls as it is disabled.
 */
#include "ui/ExperienceLevelSlider.h"

#include <cmath>
#include <string>

#include "core/ExperienceHelpers.h"
#include "core/GameManager.h"
#include "core/ILevelRun.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/MyAndroid.h"
#include "ui/IExperienceTopBar.h"

namespace {

int ProfileXp() { return PlayfabDataManager::Instance ? PlayfabDataManager::Instance->XP() : 0; }

// Without a local store this is 0, so any experience in the profile counts as not yet shown.
float PreviousShown() {
    return LocalDataManager::Instance ? LocalDataManager::Instance->PreviousShownExperience(ProfileXp()) : 0.0f;
}

void SetPreviousShown(float value) {
    if (LocalDataManager::Instance) LocalDataManager::Instance->SetPreviousShownExperience(value);
}

}  // namespace

void ExperienceLevelSlider::Describe(engine::Fields<ExperienceLevelSlider>& f) {
    f("thisInstanceWorksInThisUiState", &ExperienceLevelSlider::thisInstanceWorksInThisUiState);
    f("menuTopUI", &ExperienceLevelSlider::menuTopUI);
    f("experienceSlider", &ExperienceLevelSlider::experienceSlider);
    f("previousExperienceSlider", &ExperienceLevelSlider::previousExperienceSlider);
    f("experienceLevelText", &ExperienceLevelSlider::experienceLevelText);
    f("experienceAmountText", &ExperienceLevelSlider::experienceAmountText);
    f("animator", &ExperienceLevelSlider::animator);
    f("rotatesWithSlider", &ExperienceLevelSlider::rotatesWithSlider);
    f("LevelUpCanvas", &ExperienceLevelSlider::LevelUpCanvas);
    f("particleSystemWhileXpCounted", &ExperienceLevelSlider::particleSystemWhileXpCounted);
    f("SecondsUntilNextLevelOrAllExperienceCounted",
      &ExperienceLevelSlider::SecondsUntilNextLevelOrAllExperienceCounted);
    f.Method("OnLevelUpFinished", &ExperienceLevelSlider::OnLevelUpFinished);
}

void ExperienceLevelSlider::ShowParticles(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

// Can run twice, from OnEnable and again from Start, so each subscription is made only when it is
// not active yet. Without a GameManager isListeningToEvents stays false, which makes Start try
// again.
void ExperienceLevelSlider::Init() {
    GameManager* game = GameManager::Instance;
    if (!game) return;
    ShowParticles(particleSystemWhileXpCounted, false);
    if (LevelUpCanvas) LevelUpCanvas->SetActive(false);
    isListeningToEvents = true;
    // A bar made with its scene may come before the profile: the first frame subscribes what was missing.
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance; profile && !experienceChanged_.Active())
        experienceChanged_ = profile->OnExperienceValueChanged.Add([this] { ExperienceValueChanged(); });
    if (!uncounted_.Active())
        uncounted_ = game->OnCheckForUncountedExperience.Add([this] { ExperienceNotYetReceivedCheck(); });
}

void ExperienceLevelSlider::Start() {
    if (!isListeningToEvents || !experienceChanged_.Active()) Init();
}

void ExperienceLevelSlider::OnEnable() {
    if (!isListeningToEvents) Init();
    const GameManager* game = GameManager::Instance;
    // Catches up on experience gained while the bar was disabled and not subscribed.
    if (game && !game->ExperienceRewardRitualTriggeredOnlyManually) ExperienceNotYetReceivedCheck();
}

void ExperienceLevelSlider::OnDisable() {
    // A count cut short replaces the segment's end, stored ahead, with the amount really reached.
    // Leaving at 150 on the way from 120 to 200 stores 150, so the remaining 50 can still be
    // counted later.
    if (countInProgress) {
        SetPreviousShown(currentShownExperienceAmount);
        countInProgress = false;
        if (animator) animator->SetTrigger("disappear");
        ShowParticles(particleSystemWhileXpCounted, false);
    }
    isListeningToEvents = false;
    experienceChanged_.Reset();
    uncounted_.Reset();
}

void ExperienceLevelSlider::ExperienceValueChanged() {
    const GameManager* game = GameManager::Instance;
    if (!game || game->ExperienceRewardRitualTriggeredOnlyManually) return;
    if (thisInstanceWorksInThisUiState != game->uiState()) return;
    // In a level the bar waits for the game to be over; with no level run at all it does not
    // count.
    if (thisInstanceWorksInThisUiState == UiState::InGame &&
        !(ILevelRun::Instance && ILevelRun::Instance->GetGameState() == GameState::GameOver))
        return;
    StartCountingNewExperinceValue();
}

// Checks neither the screen state nor the manual-only flag, so OnCheckForUncountedExperience can
// start the count even when rewards are triggered by hand.
void ExperienceLevelSlider::ExperienceNotYetReceivedCheck() {
    if (PreviousShown() < static_cast<float>(ProfileXp())) StartCountingNewExperinceValue();
}

void ExperienceLevelSlider::StartCountingNewExperinceValue() {
    // New experience during a count moves only the goal and the speed. The shown amount and level
    // stay as they are, so the bar does not jump back to a stored value.
    if (!countInProgress) {
        currentShownExperienceAmount = PreviousShown();
        currentShownExperienceLevel = ExperienceHelpers::GetLevelByExperience(currentShownExperienceAmount);
    }
    ShowShown();
    const int xp = ProfileXp();
    goalExperienceAmount = static_cast<float>(xp);
    goalExperienceLevel = ExperienceHelpers::GetLevelByExperience(goalExperienceAmount);
    countInProgress = true;
    const float share = ExperienceHelpers::GetExperienceSliderValue(currentShownExperienceAmount);
    if (engine::Slider* previous = previousExperienceSlider.Get()) {
        previous->SetValueWithoutNotify(share);
        previous->gameObject().SetActive(true);
    }
    // The fraction of the shown amount is cut off before subtracting: 120.7 shown of 450 reads
    // "+330".
    if (experienceAmountText)
        experienceAmountText->text = "+" + std::to_string(xp - static_cast<int>(currentShownExperienceAmount));
    const float seconds =
        SecondsUntilNextLevelOrAllExperienceCounted > 0 ? SecondsUntilNextLevelOrAllExperienceCounted : 0.9f;
    if (currentShownExperienceLevel == goalExperienceLevel) {
        calculatedSpeed = (goalExperienceAmount - currentShownExperienceAmount) / seconds;
        SetPreviousShown(static_cast<float>(xp));
    } else {
        // The first segment stops at the next level even when the goal lies further. From 120 to a
        // threshold of 200 in 0.9 seconds the speed is about 89 per second.
        const float next = ExperienceHelpers::GetExperienceNeededForLevel(currentShownExperienceLevel + 1);
        calculatedSpeed = (next - currentShownExperienceAmount) / seconds;
        // Advanced at the start of a segment, so leaving mid-count never counts the same experience twice.
        SetPreviousShown(next);
    }
    if (animator) animator->SetTrigger("appear");
    ShowParticles(particleSystemWhileXpCounted, true);
    if (SoundController::Instance) SoundController::Instance->PlayExperienceSliderSound();
}

void ExperienceLevelSlider::ShowShown() {
    const float share = ExperienceHelpers::GetExperienceSliderValue(currentShownExperienceAmount);
    if (experienceSlider) experienceSlider->SetValueWithoutNotify(share);
    if (experienceLevelText) experienceLevelText->text = std::to_string(currentShownExperienceLevel);
    for (const auto& rt : rotatesWithSlider) {
        // A full bar is one whole turn: a share of 0.25 gives -90 degrees about z.
        if (rt) rt->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, -360 * share));
    }
}

// The cast gives null for an empty reference as well as for a component of another kind, and then
// nothing is updated.
void ExperienceLevelSlider::FollowTopBar() {
    if (auto* bar = dynamic_cast<IExperienceTopBar*>(menuTopUI.Get()))
        bar->UpdateExperienceSlider(ExperienceHelpers::GetExperienceSliderValue(currentShownExperienceAmount),
                                    currentShownExperienceLevel);
}

// Each frame does one of three things: moves the amount, raises the level, or ends the count. The
// amount is capped at its segment's end, so the other two come on the frame after it gets there.
// Going from 120 to 450 over a threshold at 200, one frame stops at 200 and the next raises the
// level. A shown level already above the goal's is left alone.
void ExperienceLevelSlider::Update() {
    if (pausedForLevelUp || !countInProgress || currentShownExperienceLevel > goalExperienceLevel) return;
    const float nextLevel = ExperienceHelpers::GetExperienceNeededForLevel(currentShownExperienceLevel + 1);
    const bool sameLevel = currentShownExperienceLevel == goalExperienceLevel;
    if ((sameLevel && currentShownExperienceAmount < goalExperienceAmount) ||
        (!sameLevel && currentShownExperienceAmount < nextLevel)) {
        currentShownExperienceAmount += engine::Time::DeltaTime() * calculatedSpeed;
        // A segment ends exactly on its goal rather than one frame's worth past it.
        currentShownExperienceAmount =
            std::fmin(currentShownExperienceAmount, sameLevel ? goalExperienceAmount : nextLevel);
        ShowShown();
    } else if (currentShownExperienceLevel < goalExperienceLevel) {
        ++currentShownExperienceLevel;
        // This bar marks where the count began within the level just left, which has no meaning on
        // the new level's scale.
        if (previousExperienceSlider) previousExperienceSlider->gameObject().SetActive(false);
        if (animator) animator->SetTrigger("levelup");
        OnLevelUpStarts();
        Common::MyAndroid::Report("upgrade_level" + std::to_string(currentShownExperienceLevel));
        if (experienceLevelText) experienceLevelText->text = std::to_string(currentShownExperienceLevel);
        // With the level-up screen open the next segment must wait. Starting it would overwrite
        // the stored amount, from which ExperienceLevelUpUI works out the level it shows.
        if (!pausedForLevelUp) StartNextSegment();
    } else {
        currentShownExperienceLevel = goalExperienceLevel;
        countInProgress = false;
        SetPreviousShown(static_cast<float>(ProfileXp()));
        if (animator) animator->SetTrigger("disappear");
        ShowParticles(particleSystemWhileXpCounted, false);
        if (experienceLevelText) experienceLevelText->text = std::to_string(currentShownExperienceLevel);
    }
    FollowTopBar();
}

void ExperienceLevelSlider::OnLevelUpStarts() {
    if (SoundController::Instance) SoundController::Instance->PlayExperienceLevelUpSound();
    // Without a level-up screen the count goes straight on into the new level.
    if (!LevelUpCanvas) return;
    pausedForLevelUp = true;
    LevelUpCanvas->SetActive(true);
}

void ExperienceLevelSlider::OnLevelUpFinished() {
    // The flag is read and cleared before the screen is hidden, because hiding it can call back
    // here through ExperienceLevelUpUI::OnDisable. That inner call then finds nothing to resume,
    // and the segment starts once.
    const bool resumes = pausedForLevelUp;
    pausedForLevelUp = false;
    if (LevelUpCanvas && LevelUpCanvas->ActiveSelf()) LevelUpCanvas->SetActive(false);
    if (resumes && countInProgress) StartNextSegment();
}

void ExperienceLevelSlider::StartNextSegment() {
    // Each segment (to the next level or to the goal) takes the same time, however much it holds.
    const float seconds =
        SecondsUntilNextLevelOrAllExperienceCounted > 0 ? SecondsUntilNextLevelOrAllExperienceCounted : 0.9f;
    // In the goal's own level the segment ends at the goal, otherwise at the next threshold. Going
    // on from 200 to a goal of 450 in 0.9 seconds gives about 278 per second.
    const float end = currentShownExperienceLevel >= goalExperienceLevel
                          ? goalExperienceAmount
                          : ExperienceHelpers::GetExperienceNeededForLevel(currentShownExperienceLevel + 1);
    calculatedSpeed = (end - currentShownExperienceAmount) / seconds;
    SetPreviousShown(end);
}
