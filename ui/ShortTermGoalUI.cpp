#include "ui/ShortTermGoalUI.h"

#include "core/IMenus.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void ShortTermGoalUI::Describe(engine::Fields<ShortTermGoalUI>& f) {
    f("visibleGroup", &ShortTermGoalUI::visibleGroup);
    f("cornerCharacter", &ShortTermGoalUI::cornerCharacter);
}

void ShortTermGoalUI::Awake() {
    if (visibleGroup) visibleGroup->SetActive(false);
    if (cornerCharacter) cornerCharacter->SetActive(false);
}

void ShortTermGoalUI::OnDisable() {
    phase = 0;
    inProgress = false;
    time = 0;
    if (visibleGroup) visibleGroup->SetActive(false);
    if (IMenus::Instance) IMenus::Instance->SetMainLevelScrollPositionToSelectedLevel();
}
