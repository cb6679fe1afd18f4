/*
 * Switches the daily-task button's badges to match DailyTaskUI each time the button is enabled; it
 * does not follow later changes by itself.
 */
#include "ui/DailyTaskButton.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "ui/DailyTaskUI.h"

void DailyTaskButton::Describe(engine::Fields<DailyTaskButton>& f) {
    f("ClaimsAvailableParent", &DailyTaskButton::ClaimsAvailableParent);
    f("NoClaimsAvailableParent", &DailyTaskButton::NoClaimsAvailableParent);
    f("NewDailyTasksAvailableParent", &DailyTaskButton::NewDailyTasksAvailableParent);
    f.Method("SetButtonState", &DailyTaskButton::SetButtonState);
}

void DailyTaskButton::SetButtonState() {
    // Without a DailyTaskUI both answers are false, so the button shows the state with nothing to
    // claim and nothing new.
    const DailyTaskUI* tasks = DailyTaskUI::Instance;
    const bool claimable = tasks && tasks->UnclaimedTaskPrizesAvailable();
    const bool fresh = tasks && tasks->areTasksNew();
    if (ClaimsAvailableParent) ClaimsAvailableParent->SetActive(claimable);
    if (NoClaimsAvailableParent) NoClaimsAvailableParent->SetActive(!claimable);
    if (NewDailyTasksAvailableParent) NewDailyTasksAvailableParent->SetActive(fresh);
}
