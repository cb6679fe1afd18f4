/*
 * Turns the rise of the found-key total since the last showing into payouts and a bar animation.
 * SetUp does the accounting at once: it takes the stored total as the start and the current one as
 * the goal, credits the milestones between them, places pooled markers and saves the goal. Update
 * then only replays that rise, moving slider and texts along a curve and taking markers out of the
 * shared map as the count reaches them. SetUp has to run first, because Update relies on the
 * totals and counters it sets.
 */
#include "ui/SecretKeyProgressUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Car.h"
#include "core/CarDataManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/SecretKeyNextCarRewardUI.h"
#include "ui/SecretKeyRewardSettingsSO.h"
#include "ui/SecretKeyRewardUI.h"

namespace {

/// Keys stored as found over all levels.
int Collected() {
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!profile) return 0;
    int total = 0;
    // Adds up the sizes of the per-level key lists: levels with 2, 0 and 3 keys give 5.
    for (const auto& [level, keys] : profile->PlayerData.SecretCollectibles) total += static_cast<int>(keys.size());
    return total;
}

/// Keys placed in all levels of the catalogue.
int InAllLevels() {
    return LevelDataManager::Instance ? LevelDataManager::Instance->GetTotalNumberOfSecretsInLevels() : 0;
}

// Takes the clip as a member pointer, so callers can name it without first checking that a sound
// controller exists.
void Play(const SoundController::ClipRef SoundController::*clip, float low, float high) {
    if (SoundController* sound = SoundController::Instance)
        sound->PlayOneSfxClip(sound->*clip, engine::Random::Range(low, high), 1);
}

}  // namespace

void SecretKeyProgressUI::Describe(engine::Fields<SecretKeyProgressUI>& f) {
    f("secretKeyRewardSettingsSO", &SecretKeyProgressUI::secretKeyRewardSettingsSO);
    f("secretKeyUiNextCarRewardWindow", &SecretKeyProgressUI::secretKeyUiNextCarRewardWindow);
    f("progressSlider", &SecretKeyProgressUI::progressSlider);
    f("sliderLeftSideGradientParent", &SecretKeyProgressUI::sliderLeftSideGradientParent);
    f("secretKeyRewardUIs", &SecretKeyProgressUI::secretKeyRewardUIs);
    f("currentKeyAmountText", &SecretKeyProgressUI::currentKeyAmountText);
    f("currentVsMaxKeyAmountText", &SecretKeyProgressUI::currentVsMaxKeyAmountText);
    f("subTitleText", &SecretKeyProgressUI::subTitleText);
    f("sliderStartingPointKeyAmountText", &SecretKeyProgressUI::sliderStartingPointKeyAmountText);
    f("sliderAnimationCurve", &SecretKeyProgressUI::sliderAnimationCurve);
    f("waitForSecondsBeforeMovingSlider", &SecretKeyProgressUI::waitForSecondsBeforeMovingSlider);
    f("visibleStepsOnSlider", &SecretKeyProgressUI::visibleStepsOnSlider);
    f("secondsUntilProgressCounted", &SecretKeyProgressUI::secondsUntilProgressCounted);
}

SecretKeyRewardUI* SecretKeyProgressUI::GetNextPooledSecretRewardUI() {
    if (secretKeyRewardUIs.empty()) return nullptr;
    // The index outlives a setup and the list can change in size, so an index out of range starts
    // again at 0.
    if (secretRewardUiPoolIndex < 0 || secretRewardUiPoolIndex >= static_cast<int>(secretKeyRewardUIs.size()))
        secretRewardUiPoolIndex = 0;
    SecretKeyRewardUI* marker = secretKeyRewardUIs[static_cast<std::size_t>(secretRewardUiPoolIndex)].Get();
    // Markers are handed out in a circle; when more are asked for than the list holds, the first
    // ones are reused.
    secretRewardUiPoolIndex = (secretRewardUiPoolIndex + 1) % static_cast<int>(secretKeyRewardUIs.size());
    return marker;
}

bool SecretKeyProgressUI::AnimateRewardIfAvailableAtKeyAmount(int keyAmount) {
    const auto it = KeyAmountSecretKeyRewardUiPairs.find(keyAmount);
    if (it == KeyAmountSecretKeyRewardUiPairs.end()) return false;
    if (it->second) it->second->StartRewardCollectedAnimation();
    // The entry is removed so that a marker plays once at most, even though Update asks for the
    // goal again when it finishes. The result tells the caller whether a milestone took the place
    // of the plain key sound.
    KeyAmountSecretKeyRewardUiPairs.erase(it);
    return true;
}

void SecretKeyProgressUI::SetUp() {
    LocalDataManager* store = LocalDataManager::Instance;
    if (!store) return;
    // Keys found before the first showing pay no milestones.
    if (store->SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar() == -1)
        store->SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar(Collected());
    Play(&SoundController::UiButtonClickClip, 0.8f, 1.2f);
    KeyAmountSecretKeyRewardUiPairs.clear();
    // From here on the stored total is the starting point of both payout and animation.
    const int previous = std::max(0, store->SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar());
    const int goal = Collected();
    previouslySeenKeyAmount = previous;
    goalKeyAmount = goal;
    if (sliderLeftSideGradientParent) sliderLeftSideGradientParent->SetActive(previous > 2);
    // A total of up to 2 keeps the bar starting at 0 with those keys already filled. With 25
    // steps, 2 keys give a bar from 0 to 25, while 12 keys give one from 12 to 37 that starts
    // empty.
    visibleStepsOnLeftSideOfCurrentKeyAmount = previous <= 2 ? previous : 0;
    // At least one step, because the bar's range is a divisor below.
    const int steps = std::max(1, visibleStepsOnSlider);
    const int start = previous - visibleStepsOnLeftSideOfCurrentKeyAmount;
    const int end = start + steps;
    windowStart = start;
    windowEnd = end;
    progressCounterWholeNumberProcessed = previous;
    if (sliderStartingPointKeyAmountText) sliderStartingPointKeyAmountText->text = std::to_string(start);
    // Has to be set before ShowCount, which prints it as the maximum, and before the milestone
    // loop, which is bounded by it.
    maxKeyAmount = InAllLevels();

    if (SecretKeyNextCarRewardUI* hint = secretKeyUiNextCarRewardWindow.Get()) {
        hint->gameObject().SetActive(false);
        const Car car = CarDataManager::GetCarThatOpensNextAfterKeyAmountOrNone(previous);
        if (car != Car::None) {
            hint->SetWindowContent(car);
            // The hint appears only for a car at or beyond the bar's end: with an end of 37, a car
            // at 40 keys is shown and one at 30 is not.
            hint->gameObject().SetActive(CarDataManager::GetCarKeyOpenAmount(car) >= end);
        }
    }
    ShowCount(previous);
    if (currentVsMaxKeyAmountText)
        currentVsMaxKeyAmountText->text = std::to_string(goal) + "/" + std::to_string(maxKeyAmount);
    if (subTitleText) {
        // The distance to the next multiple of five: 12 keys give 3, and 15 keys give 5 because
        // that milestone is already reached.
        subTitleText->text = goal < maxKeyAmount ? "收集 " + std::to_string(5 - goal % 5) + " 个钥匙可以获得奖励!"
                                                 : "更多的钥匙等你发现!";
    }
    if (progressSlider)
        progressSlider->SetValueWithoutNotify(static_cast<float>(visibleStepsOnLeftSideOfCurrentKeyAmount) / steps);
    // Markers of an earlier opening are hidden first; the loop below shows just the ones it hands
    // out.
    for (const auto& marker : secretKeyRewardUIs) {
        if (marker) marker->gameObject().SetActive(false);
    }
    const SecretKeyRewardSettingsSO* rewards = secretKeyRewardSettingsSO.Get();
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    // Every milestone passed since the last showing pays, also past the bar's end; markers only within the bar.
    const int last = std::max(end, std::min(goal, maxKeyAmount));
    for (int k = std::max(start, 1); k <= last; ++k) {
        // Milestones are the multiples of five above the old total. The old total itself is left
        // out, as it was dealt with at an earlier showing.
        if (k % 5 != 0 || k <= previous || k > maxKeyAmount) continue;
        const std::optional<Reward> reward = rewards ? rewards->GetPriceDataForKeyAmount(k) : std::nullopt;
        if (!reward) continue;
        // The money is credited here and not when the animation arrives, so closing the window
        // early loses nothing. Milestones above the goal get a marker but no payment yet.
        if (k <= goal && profile) {
            if (reward->currency == Currency::Gem) profile->SetGems(profile->Gems() + reward->amount);
            if (reward->currency == Currency::Coin) profile->SetCoins(profile->Coins() + reward->amount);
        }
        if (k > end) continue;
        SecretKeyRewardUI* marker = GetNextPooledSecretRewardUI();
        if (!marker) continue;
        marker->gameObject().SetActive(true);
        const SecretKeySliderRewardType type = reward->currency == Currency::Gem ? SecretKeySliderRewardType::GEMS
                                               : reward->currency == Currency::Coin
                                                   ? SecretKeySliderRewardType::COINS
                                                   : SecretKeySliderRewardType::COLLECTED;
        marker->SetReward(type, reward->amount, k);
        // The place on the bar as a share of its range: milestone 15 on a bar from 12 to 37 sits
        // at 3 / 25 = 0.12.
        marker->MoveInRelationToParentZeroIsLeftOneIsRight(static_cast<float>(k - start) /
                                                           static_cast<float>(end - start));
        KeyAmountSecretKeyRewardUiPairs[k] = marker;
    }
    countInProgress = previous < goal;
    progressCounter = 0;
    waitAtStartCounter = 0;
    // Saved after the payout loop, which needs the old value. Another setup with no new keys then
    // has equal start and goal, so it neither pays nor counts.
    store->SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar(goal);
}

void SecretKeyProgressUI::ShowCount(int shown) {
    if (currentKeyAmountText) currentKeyAmountText->text = std::to_string(shown);
    if (currentVsMaxKeyAmountText)
        currentVsMaxKeyAmountText->text = std::to_string(shown) + "/" + std::to_string(maxKeyAmount);
}

void SecretKeyProgressUI::Update() {
    // The wait holds the bar at the old total for a moment after opening.
    if (waitAtStartCounter < waitForSecondsBeforeMovingSlider) {
        waitAtStartCounter += engine::Time::DeltaTime();
        return;
    }
    if (!countInProgress) return;
    const float steps = static_cast<float>(std::max(1, visibleStepsOnSlider));
    const float left = static_cast<float>(visibleStepsOnLeftSideOfCurrentKeyAmount);
    const float span = static_cast<float>(goalKeyAmount - previouslySeenKeyAmount);
    // The finish is handled one frame after the time runs out, and it writes the goal itself, so
    // the last number does not depend on rounding in the curve.
    if (progressCounter >= secondsUntilProgressCounted) {
        countInProgress = false;
        progressCounter = 0;
        waitAtStartCounter = 0;
        ShowCount(goalKeyAmount);
        AnimateRewardIfAvailableAtKeyAmount(goalKeyAmount);
        return;
    }
    progressCounter += engine::Time::DeltaTime();
    // The lower bound keeps the divisor above zero.
    const float a = sliderAnimationCurve.Evaluate(progressCounter / std::max(1e-3f, secondsUntilProgressCounted));
    // The bar stops at its end; the count goes on to the goal.
    if (progressSlider) progressSlider->SetValueWithoutNotify(std::min(1.0f, left / steps + a * span / steps));
    // From 12 to 22 keys, a curve value of 0.5 shows 17, while the slider with 25 steps stands at
    // 0.2.
    const int shown = static_cast<int>(std::floor(a * span + static_cast<float>(previouslySeenKeyAmount)));
    ShowCount(shown);
    // Several frames can show the same number; sound or marker starts only when it rises.
    if (shown > progressCounterWholeNumberProcessed) {
        if (!AnimateRewardIfAvailableAtKeyAmount(shown)) Play(&SoundController::SecretKeyFoundClip, 0.8f, 1.2f);
        progressCounterWholeNumberProcessed = shown;
    }
}
