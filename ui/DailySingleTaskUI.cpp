/*
 * Shows one daily task as a row and forwards its buttons to the window, the ad handler or the game
 * manager. SetTextAndType is the entry point: it copies the task's state into the row and sets
 * every control from it, so a row must be filled before its buttons mean anything. Claims,
 * re-rolls and refreshes identify the task by rowIndex, not by its content. The row's animator can
 * be switched off between animations and is switched on again by those that need it.
 */
#include "ui/DailySingleTaskUI.h"

#include <string>

#include "core/GameManager.h"
#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/DailyTaskAdsHandler.h"
#include "ui/DailyTaskData.h"
#include "ui/DailyTaskUI.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

}  // namespace

void DailySingleTaskUI::Describe(engine::Fields<DailySingleTaskUI>& f) {
    f("claimButtonAnimator", &DailySingleTaskUI::claimButtonAnimator);
    f("claimedParticlesParent", &DailySingleTaskUI::claimedParticlesParent);
    f("taskDescription", &DailySingleTaskUI::taskDescription);
    f("taskTitle", &DailySingleTaskUI::taskTitle);
    f("taskAmount", &DailySingleTaskUI::taskAmount);
    f("rewardText", &DailySingleTaskUI::rewardText);
    f("rewardTextClaim", &DailySingleTaskUI::rewardTextClaim);
    f("TaskButton", &DailySingleTaskUI::TaskButton);
    f("ProgressSlider", &DailySingleTaskUI::ProgressSlider);
    f("TaskAnimator", &DailySingleTaskUI::TaskAnimator);
    f("CheckMarkImage", &DailySingleTaskUI::CheckMarkImage);
    f("RerollObject", &DailySingleTaskUI::RerollObject);
    f("ClaimObject", &DailySingleTaskUI::ClaimObject);
    f("animationTime", &DailySingleTaskUI::animationTime);
    f.Method("ClaimPrize", &DailySingleTaskUI::ClaimPrize);
    f.Method("TakeToTaskButtonPressed", &DailySingleTaskUI::TakeToTaskButtonPressed);
    f.Method("ReRollThisTask", &DailySingleTaskUI::ReRollThisTask);
    f.Method("UpdateTaskText", &DailySingleTaskUI::UpdateTaskText);
    f.Method("DisableAnimator", &DailySingleTaskUI::DisableAnimator);
    f.Method("CanStartAnimation", &DailySingleTaskUI::CanStartAnimation);
}

// Particles left showing by an earlier claim are hidden when the row is enabled again.
void DailySingleTaskUI::OnEnable() { Show(claimedParticlesParent, false); }

void DailySingleTaskUI::OnDisable() { canAnimateSliders = false; }

void DailySingleTaskUI::SetTextAndType(const std::string& desc, const std::string& title, bool forceDisableButton,
                                       const DailyTaskData& task, const std::string& amount, bool taskCompleted) {
    isCompleted = task.IsCompleted;
    if (taskDescription) {
        // Undoes a limit that SetFontSizeTo may have set for a previous text, so the new one
        // starts again from 40.
        taskDescription->resizeTextMaxSize = 40;
        taskDescription->text = desc;
    }
    if (taskTitle) taskTitle->text = title;
    if (taskAmount) taskAmount->text = amount;
    ownTaskType = task.TaskType;
    SpecificLevelId = task.SpecificLevelId;
    // The id "-1" means the task is tied to no level, so there is nowhere to go.
    if (TaskButton) TaskButton->gameObject().SetActive(SpecificLevelId != "-1" && !forceDisableButton);
    if (engine::Slider* bar = ProgressSlider.Get()) {
        // A needed amount of 0 becomes 1, which keeps the bar's range from being empty.
        bar->maxValue = static_cast<float>(std::max(1, task.AmountNeededForCompletion));
        bar->gameObject().SetActive(true);
        // A completed task shows a full bar whatever its current amount; with 3 of 10 done the bar
        // stands at 3.
        bar->SetValueWithoutNotify(task.IsCompleted ? bar->maxValue : static_cast<float>(task.CurrentAmount));
    }
    const std::string coins = std::to_string(DailyTaskUI::CoinsAwardedForTask(task));
    if (rewardText) rewardText->text = coins;
    if (rewardTextClaim) rewardTextClaim->text = coins;
    taskShownCompleted = taskCompleted;
    // The claim button belongs to the state between completion and claiming. A claimed task keeps
    // its check mark but loses the button.
    const bool claimable = task.IsCompleted && !task.Claimed;
    Show(ClaimObject, claimable);
    if (claimButtonAnimator) claimButtonAnimator->SetTrigger(claimable ? "ClaimableTrue" : "ClaimableFalse");
    Show(CheckMarkImage, task.IsCompleted);
    SetRerollButtonVisibility(task.IsCompleted);
    isClaimed = task.Claimed;
    // Comes last, once the controls are set, and is skipped for rows with nothing to claim.
    if (claimable) IdleClaimableAnimation();
}

void DailySingleTaskUI::SetRerollButtonVisibility(bool taskCompleted) { Show(RerollObject, !taskCompleted); }

void DailySingleTaskUI::ClaimPrize() {
    // The window is told first; the particles and the hidden button are then set on the row
    // itself, without waiting for a refill.
    if (DailyTaskUI::Instance) DailyTaskUI::Instance->ClaimTaskReward(rowIndex);
    Show(claimedParticlesParent, true);
    Show(ClaimObject, false);
}

void DailySingleTaskUI::TakeToTaskButtonPressed() {
    if (SpecificLevelId == "-1") return;
    // A temporary task is built just to use its conversion from the stored text id to the form the
    // game manager takes.
    DailyTaskData task;
    task.SpecificLevelId = SpecificLevelId;
    if (GameManager::Instance) GameManager::Instance->OnLevelButtonClicked(task.SpecificId());
}

void DailySingleTaskUI::ReRollThisTask() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    // Only asks for the re-roll; the row itself is not changed here.
    if (DailyTaskAdsHandler::Instance) DailyTaskAdsHandler::Instance->OnDailyTaskSingleRerollAdAgreedUpon(rowIndex);
}

void DailySingleTaskUI::UpdateTaskText() {
    // The old progress and flags are cleared before the window is asked to refresh this row, so
    // they do not linger if no window exists.
    ResetTaskUI();
    if (DailyTaskUI::Instance) DailyTaskUI::Instance->RefreshSingleTaskDescription(rowIndex);
}

void DailySingleTaskUI::ResetTaskUI() {
    isCompleted = false;
    taskShownCompleted = false;
    isClaimed = false;
    if (ProgressSlider) ProgressSlider->SetValueWithoutNotify(0);
}

void DailySingleTaskUI::AppearOnScreen() {
    if (TaskAnimator) TaskAnimator->Play("AppearOnScreen");
}

void DailySingleTaskUI::HideOnScreen() {
    if (TaskAnimator) TaskAnimator->Play("SeasonTaskHide");
}

void DailySingleTaskUI::RerollTaskAnimation() {
    if (!TaskAnimator) return;
    // DisableAnimator may have switched the animator off, so it is enabled before the state is
    // played.
    TaskAnimator->SetEnabled(true);
    TaskAnimator->Play("RerollTask");
}

void DailySingleTaskUI::IdleClaimableAnimation() {
    if (!TaskAnimator) return;
    TaskAnimator->SetEnabled(true);
    TaskAnimator->Play("TaskIdleClaimable");
}

void DailySingleTaskUI::DisableAnimator() {
    if (TaskAnimator) TaskAnimator->SetEnabled(false);
}

// Reports the size that best fit really used. Without a text it returns 1000, far above the usual
// limit of 40, so the row would not lower a minimum taken over several rows.
int DailySingleTaskUI::GetFontSize() { return taskDescription ? taskDescription->FontSizeUsedForBestFit() : 1000; }

void DailySingleTaskUI::SetFontSizeTo(int size, float scaleFactor) {
    // Divides by the scale to turn a scaled size back into a text setting: 30 at scale 0.8 gives
    // 37.5, cut to 37. A scale of 0 or less is ignored, which also avoids dividing by zero.
    if (taskDescription && scaleFactor > 0) taskDescription->resizeTextMaxSize = static_cast<int>(size / scaleFactor);
}
