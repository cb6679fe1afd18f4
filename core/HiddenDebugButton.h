#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Fields.h"

/// A secret button: a quick run of presses fires its event. The first press
/// starts the run without counting; the run fires once pressesToActivate more
/// presses come within timeToPress seconds of it (8 presses in 2 s by default).
class HiddenDebugButton : public engine::Behaviour {
public:
    static void Describe(engine::Fields<HiddenDebugButton>& f) {
        f("pressesToActivate", &HiddenDebugButton::pressesToActivate);
        f("timeToPress", &HiddenDebugButton::timeToPress);
        f("EventToTriggerAfterPresses", &HiddenDebugButton::EventToTriggerAfterPresses);
        f.Method("OnPress", &HiddenDebugButton::OnPress);
    }

    int pressesToActivate = 7;
    float timeToPress = 2;
    engine::CallbackList EventToTriggerAfterPresses;
    bool pressesHaveBeenStarted = false;
    float timeCounter = 0;
    int pressCounter = 0;

    void OnPress();

protected:
    void Update() override;

private:
    void EndSequence();
};
