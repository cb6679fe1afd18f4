#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class Component;
class GameObject;
class Text;
}  // namespace engine

class RewardReceived;

/// The level-up screen: shows the level left and, after a pause, the level
/// reached and pays its coins and gems, then leads through the coin and gem
/// ceremonies to a summary. A showing pays once, also when the screen closes
/// before its celebration.
class ExperienceLevelUpUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ExperienceLevelUpUI>& f);

    static constexpr int coinRewardPerLevelUp = 250;
    static constexpr int gemRewardPerLevelUp = 5;

    engine::Ref<engine::Text> LevelNumberText;
    engine::Ref<engine::Text> coinAmount;
    engine::Ref<engine::Text> gemAmount;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> coinCeremonyAnimator;
    engine::Ref<engine::Animator> gemCeremonyAnimator;
    float celebrationAfterSeconds = 1.2f;
    std::vector<engine::Ref<engine::GameObject>> enabledAtCelebration;
    std::vector<engine::Ref<engine::GameObject>> enabledAtSummary;
    engine::Ref<engine::GameObject> coinCeremony;
    engine::Ref<engine::GameObject> gemCeremony;
    engine::Ref<RewardReceived> rewardReceivedScript;
    /// The experience bar that showed the screen (an ExperienceLevelSlider): its count goes on once the screen closes.
    engine::Ref<engine::Component> experienceLevelSlider;
    float celebrationCounter = 0;
    bool countdownInProgress = false;
    int level = 0;

    void SetUpLevelUpRewards();
    void StartCelebration();
    void OnExperienceClaimed();
    void ShowCoinCeremony();
    void OnCoinsRewardClaimed();
    void ShowGemCeremony();
    void OnGemsRewardClaimed();
    void ShowSummary();
    void OnWholeLevelUpThingieFInished();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Pay();
    bool paid_ = true;
};
