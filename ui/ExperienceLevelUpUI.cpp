/*
 * Plays the level-up screen: it opens on the old level, waits celebrationAfterSeconds, then shows
 * the new level and pays the reward. The claim handlers lead on from there, each closing its step
 * and opening the next: experience, coins, gems, summary. Disabling the screen ends it from any
 * point; OnDisable pays if that has not happened yet and lets the experience bar go on counting.
 * State such as paid_ and the countdown is set afresh in OnEnable, so one object serves every
 * level reached.
 */
#include "ui/ExperienceLevelUpUI.h"

#include <string>

#include "core/ExperienceHelpers.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/ExperienceLevelSlider.h"
#include "ui/RewardReceived.h"

namespace {

void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const auto& go : objects) {
        if (go) go->SetActive(shown);
    }
}

void Sound() {
    if (SoundController::Instance) SoundController::Instance->PlayRewardClaimSound();
}

}  // namespace

void ExperienceLevelUpUI::Describe(engine::Fields<ExperienceLevelUpUI>& f) {
    f("LevelNumberText", &ExperienceLevelUpUI::LevelNumberText);
    f("coinAmount", &ExperienceLevelUpUI::coinAmount);
    f("gemAmount", &ExperienceLevelUpUI::gemAmount);
    f("animator", &ExperienceLevelUpUI::animator);
    f("coinCeremonyAnimator", &ExperienceLevelUpUI::coinCeremonyAnimator);
    f("gemCeremonyAnimator", &ExperienceLevelUpUI::gemCeremonyAnimator);
    f("celebrationAfterSeconds", &ExperienceLevelUpUI::celebrationAfterSeconds);
    f("enabledAtCelebration", &ExperienceLevelUpUI::enabledAtCelebration);
    f("enabledAtSummary", &ExperienceLevelUpUI::enabledAtSummary);
    f("coinCeremony", &ExperienceLevelUpUI::coinCeremony);
    f("gemCeremony", &ExperienceLevelUpUI::gemCeremony);
    f("rewardReceivedScript", &ExperienceLevelUpUI::rewardReceivedScript);
    f("experienceLevelSlider", &ExperienceLevelUpUI::experienceLevelSlider);
    f.Method("OnExperienceClaimed", &ExperienceLevelUpUI::OnExperienceClaimed);
    f.Method("OnCoinsRewardClaimed", &ExperienceLevelUpUI::OnCoinsRewardClaimed);
    f.Method("OnGemsRewardClaimed", &ExperienceLevelUpUI::OnGemsRewardClaimed);
    f.Method("OnWholeLevelUpThingieFInished", &ExperienceLevelUpUI::OnWholeLevelUpThingieFInished);
}

void ExperienceLevelUpUI::OnEnable() {
    LocalDataManager* store = LocalDataManager::Instance;
    if (!store) {
        gameObject().SetActive(false);
        return;
    }
    if (coinCeremony) coinCeremony->SetActive(false);
    if (gemCeremony) gemCeremony->SetActive(false);
    if (animator) animator->SetTrigger("default");
    const int xp = PlayfabDataManager::Instance ? PlayfabDataManager::Instance->XP() : 0;
    // The experience bar has already stored the end of its segment, the threshold of the new
    // level, so one is taken off for the level being left. If the stored amount gives level 4, the
    // screen opens on 3 and StartCelebration turns it to 4.
    level = ExperienceHelpers::GetLevelByExperience(store->PreviousShownExperience(xp)) - 1;
    if (LevelNumberText) LevelNumberText->text = std::to_string(level);
    celebrationCounter = 0;
    countdownInProgress = true;
    paid_ = false;
    if (SoundController::Instance) SoundController::Instance->PlayExperienceSliderSound();
    // Held for as long as the screen is up; OnDisable lowers it again.
    if (GameManager::Instance) GameManager::Instance->CoinRewardRitualTriggeredOnlyManually = true;
    SetUpLevelUpRewards();
    ShowAll(enabledAtCelebration, false);
    ShowAll(enabledAtSummary, false);
}

// Runs on opening and again when the celebration starts. It only fills in the display; the profile
// is credited in Pay.
void ExperienceLevelUpUI::SetUpLevelUpRewards() {
    if (RewardReceived* panel = rewardReceivedScript.Get()) {
        panel->gameObject().SetActive(true);
        panel->ShowRewards({{coinRewardPerLevelUp, Currency::Coin}, {gemRewardPerLevelUp, Currency::Gem}});
    }
    if (coinAmount) coinAmount->text = "+" + std::to_string(coinRewardPerLevelUp);
    if (gemAmount) gemAmount->text = "+" + std::to_string(gemRewardPerLevelUp);
}

void ExperienceLevelUpUI::Update() {
    if (!countdownInProgress) return;
    celebrationCounter += engine::Time::DeltaTime();
    if (celebrationCounter >= celebrationAfterSeconds) StartCelebration();
}

void ExperienceLevelUpUI::StartCelebration() {
    ShowAll(enabledAtCelebration, true);
    if (animator) animator->SetTrigger("celebrate");
    if (LevelNumberText) LevelNumberText->text = std::to_string(level + 1);
    // Stops Update from starting the celebration again on the next frame.
    countdownInProgress = false;
    SetUpLevelUpRewards();
    ShowAll(enabledAtSummary, false);
    Pay();
}

// Both the celebration and the closing of the screen call this, and paid_ lets only the first of
// them through. The reward is therefore added once per opening, however the screen ends.
void ExperienceLevelUpUI::Pay() {
    if (paid_) return;
    paid_ = true;
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        profile->SetCoins(profile->Coins() + coinRewardPerLevelUp);
        profile->SetGems(profile->Gems() + gemRewardPerLevelUp);
    }
}

// First link of the claim chain. The coins and gems are not credited by these handlers, so
// skipping or repeating a step changes only what is seen.
void ExperienceLevelUpUI::OnExperienceClaimed() {
    Sound();
    ShowCoinCeremony();
}

void ExperienceLevelUpUI::ShowCoinCeremony() {
    if (coinCeremony) coinCeremony->SetActive(true);
    if (coinCeremonyAnimator) coinCeremonyAnimator->SetTrigger("appear");
}

void ExperienceLevelUpUI::OnCoinsRewardClaimed() {
    Sound();
    if (coinCeremony) coinCeremony->SetActive(false);
    ShowGemCeremony();
}

void ExperienceLevelUpUI::ShowGemCeremony() {
    if (gemCeremony) gemCeremony->SetActive(true);
    if (gemCeremonyAnimator) gemCeremonyAnimator->SetTrigger("appear");
}

void ExperienceLevelUpUI::OnGemsRewardClaimed() {
    Sound();
    if (gemCeremony) gemCeremony->SetActive(false);
    ShowSummary();
}

void ExperienceLevelUpUI::ShowSummary() { ShowAll(enabledAtSummary, true); }

void ExperienceLevelUpUI::OnWholeLevelUpThingieFInished() {
    Sound();
    // Deactivating leads to OnDisable, where the rest of the closing work is done, so closing the
    // screen by other means has the same effect.
    gameObject().SetActive(false);
}

void ExperienceLevelUpUI::OnDisable() {
    // The level was reached whether or not the celebration came: a screen closed early pays too.
    Pay();
    countdownInProgress = false;
    celebrationCounter = 0;
    if (GameManager* game = GameManager::Instance) {
        // These checks come after Pay, so the reward is already in the profile when they run.
        game->CheckForUncountedCoins();
        game->CheckForUncountedGems();
        game->CoinRewardRitualTriggeredOnlyManually = false;
    }
    // Comes last, as it lets the bar start its next segment and overwrite the stored amount this
    // screen took its level from. Without a slider in the reference the cast gives null and no
    // count is resumed.
    if (auto* bar = dynamic_cast<ExperienceLevelSlider*>(experienceLevelSlider.Get())) bar->OnLevelUpFinished();
}
