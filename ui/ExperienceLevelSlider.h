#pragma once

#include <vector>

#include "core/UiState.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class Component;
class GameObject;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

/// The experience bar of a screen: counts new experience up over a fixed
/// time per segment (to the next level, or to the goal) and stops at each level reached, keeping the top bar
/// named in menuTopUI in step. It counts only in the screen state it serves.
class ExperienceLevelSlider : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ExperienceLevelSlider>& f);

    UiState thisInstanceWorksInThisUiState = UiState::LevelSelection;
    /// A component that is an IExperienceTopBar, or none.
    engine::Ref<engine::Component> menuTopUI;
    engine::Ref<engine::Slider> experienceSlider;
    engine::Ref<engine::Slider> previousExperienceSlider;
    engine::Ref<engine::Text> experienceLevelText;
    engine::Ref<engine::Text> experienceAmountText;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::RectTransform>> rotatesWithSlider;
    /// The level-up screen; without one a level reached is counted through.
    engine::Ref<engine::GameObject> LevelUpCanvas;
    /// Shown while experience is counted.
    engine::Ref<engine::GameObject> particleSystemWhileXpCounted;

    int currentShownExperienceLevel = 1;
    int goalExperienceLevel = 1;
    float currentShownExperienceAmount = 0;
    float goalExperienceAmount = 0;
    float calculatedSpeed = 0;
    float SecondsUntilNextLevelOrAllExperienceCounted = 0.9f;
    bool countInProgress = false;
    bool pausedForLevelUp = false;
    bool isListeningToEvents = false;

    void Init();
    void ExperienceValueChanged();
    void ExperienceNotYetReceivedCheck();
    void StartCountingNewExperinceValue();
    /// The level-up screen closed: the count goes on.
    void OnLevelUpFinished();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnLevelUpStarts();
    void StartNextSegment();
    void ShowShown();
    void FollowTopBar();
    static void ShowParticles(const engine::Ref<engine::GameObject>& go, bool shown);

    engine::Subscription experienceChanged_;
    engine::Subscription uncounted_;
};
