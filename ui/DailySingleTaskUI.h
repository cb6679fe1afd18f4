/*
 * Declares a task row that keeps its own copy of the few task values its buttons need later, so it
 * holds no pointer to the task data. The window sets rowIndex and fills the row through
 * SetTextAndType; the button methods then work from that index and the copied level id.
 */
#pragma once

#include <string>

#include "core/DailyTaskType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

struct DailyTaskData;

/// One row of the daily-task window: the task's title, text, progress,
/// coins, and its check mark, re-roll, claim and go-to controls.
class DailySingleTaskUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DailySingleTaskUI>& f);

    engine::Ref<engine::Animator> claimButtonAnimator;
    engine::Ref<engine::GameObject> claimedParticlesParent;
    engine::Ref<engine::Text> taskDescription;
    engine::Ref<engine::Text> taskTitle;
    engine::Ref<engine::Text> taskAmount;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Text> rewardTextClaim;
    // "-1" stands for no particular level; the go-to button is then hidden and its handler returns
    // at once.
    std::string SpecificLevelId = "-1";
    engine::Ref<engine::Button> TaskButton;
    engine::Ref<engine::Slider> ProgressSlider;
    engine::Ref<engine::Animator> TaskAnimator;
    engine::Ref<engine::GameObject> CheckMarkImage;
    engine::Ref<engine::GameObject> RerollObject;
    engine::Ref<engine::GameObject> ClaimObject;
    float animationTime = 0.4f;
    // Taken from the task on each fill and cleared by ResetTaskUI.
    bool isCompleted = false;
    // Holds the caller's taskCompleted argument, which may differ from the task's own state in
    // isCompleted.
    bool taskShownCompleted = false;
    bool isClaimed = false;
    DailyTaskType ownTaskType = DailyTaskType::CompleteLevel;
    /// The task's index in the set: the row claims, re-rolls and refreshes by it.
    int rowIndex = 0;
    // Raised by CanStartAnimation and dropped when the row is disabled, so it must be raised anew
    // after each reopening.
    bool canAnimateSliders = false;

    // The flag forceDisableButton hides the go-to button even for a task that has a level.
    void SetTextAndType(const std::string& desc, const std::string& title, bool forceDisableButton,
                        const DailyTaskData& task, const std::string& amount, bool taskCompleted);
    void SetRerollButtonVisibility(bool taskCompleted);
    void ClaimPrize();
    void TakeToTaskButtonPressed();
    void ReRollThisTask();
    void UpdateTaskText();
    void ResetTaskUI();
    void AppearOnScreen();
    void HideOnScreen();
    void RerollTaskAnimation();
    void IdleClaimableAnimation();
    void DisableAnimator();
    void CanStartAnimation() { canAnimateSliders = true; }
    int GetFontSize();
    void SetFontSizeTo(int size, float scaleFactor);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
