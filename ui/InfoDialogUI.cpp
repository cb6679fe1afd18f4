/*
 * Fills a dialog with two texts and a callback, then runs that callback when the button is
 * pressed.
 */
#include "ui/InfoDialogUI.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

void InfoDialogUI::Describe(engine::Fields<InfoDialogUI>& f) {
    f("TopicText", &InfoDialogUI::TopicText);
    f("InfoText", &InfoDialogUI::InfoText);
    f("ShouldDestroyDialogOnButtonClick", &InfoDialogUI::ShouldDestroyDialogOnButtonClick);
    f.Method("OnInfoButtonClicked", &InfoDialogUI::OnInfoButtonClicked);
}

// An empty callback is allowed: the press then goes straight to the closing step.
void InfoDialogUI::SetInfoDialog(const std::string& topic, const std::string& info,
                                 std::function<void()> buttonCallback) {
    ButtonCallBack = std::move(buttonCallback);
    if (TopicText) TopicText->text = topic;
    if (InfoText) InfoText->text = info;
}

void InfoDialogUI::OnInfoButtonClicked() {
    // The callback may open another dialog or close this one; keep it alive while it runs.
    if (ButtonCallBack) {
        // Running a copy lets the callback call SetInfoDialog, which replaces the member, without
        // destroying the function being executed.
        std::function<void()> callback = ButtonCallBack;
        callback();
    }
    if (ShouldDestroyDialogOnButtonClick) engine::World::Current().Destroy(&gameObject());
}
