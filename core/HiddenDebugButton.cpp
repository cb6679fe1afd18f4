/*
 * Counts presses within a time window that Update advances, and fires the event when enough
 * arrive.
 */
#include "core/HiddenDebugButton.h"

#include "engine/runtime/Time.h"

void HiddenDebugButton::OnPress() {
    if (!pressesHaveBeenStarted) {
        pressesHaveBeenStarted = true;
        timeCounter = 0;
        pressCounter = 0;
        return;
    }
    if (++pressCounter < pressesToActivate) return;
    // Reset before the callbacks run, so a press made inside one starts a new run.
    EndSequence();
    EventToTriggerAfterPresses.Invoke();
}

void HiddenDebugButton::Update() {
    if (!pressesHaveBeenStarted) return;
    timeCounter += engine::Time::DeltaTime();
    if (timeCounter > timeToPress) EndSequence();
}

void HiddenDebugButton::EndSequence() {
    pressesHaveBeenStarted = false;
    pressCounter = 0;
}
