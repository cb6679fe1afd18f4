/*
 * Words the log-in reminder for the platform and leads to the account settings or closes.
 */
#include "garage/NotLoggedInReminderUI.h"

#include "core/Helpers.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "garage/MainMenuUI.h"

void NotLoggedInReminderUI::Describe(engine::Fields<NotLoggedInReminderUI>& f) {
    f("InfoText", &NotLoggedInReminderUI::InfoText);
    f.Method("OpenSettings", &NotLoggedInReminderUI::OpenSettings);
    f.Method("CloseDialog", &NotLoggedInReminderUI::CloseDialog);
}

// Sets the text again at each enabling. Whatever is not Android gets the Game Center wording.
void NotLoggedInReminderUI::OnEnable() {
    if (!InfoText) return;
    InfoText->text = Helpers::IsAndroid() ? "Log in to your Google Play account to save your progress, and "
                                            "synchronize your data on different Android devices."
                                          : "Log in to your Game Center to save your progress, and synchronize your "
                                            "data on different devices.";
}

void NotLoggedInReminderUI::OpenSettings() {
    if (MainMenuUI::Instance) MainMenuUI::Instance->OpenAccountSettings();
    // Closing comes last because it destroys the object this runs on; it also happens when there
    // is no MainMenuUI.
    CloseDialog();
}

// Destroys the whole object rather than hiding it, so showing the reminder again takes a new one.
void NotLoggedInReminderUI::CloseDialog() { engine::World::Current().Destroy(&gameObject()); }
