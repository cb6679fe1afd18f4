#include "garage/MyMainMenuHandle.h"

#include "engine/scene/Fields.h"

namespace Common {

MyMainMenuHandle* MyMainMenuHandle::Instance = nullptr;

void MyMainMenuHandle::Describe(engine::Fields<MyMainMenuHandle>&) {}

void MyMainMenuHandle::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (Current == this) Current = nullptr;
}

void MyMainMenuHandle::SwitchToSection(MainMenuSection section) {
    if (section != CurrentMainMenuSection) PreviousMainMenuSection = CurrentMainMenuSection;
    // The events page closes before the listeners run: it comes with the events section's own screen.
    CurrentMainMenuSection = section;
    ExecuteMainMenuSwitchAction();
}

}  // namespace Common
