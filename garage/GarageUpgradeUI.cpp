/*
 * Opens the first-upgrade tutorial in the garage and shows or hides the upgrade button. Start and
 * later enables lead to SetUpgradeUi, which tests the shown car, the tutorial's own conditions and
 * the button's visibility before it opens the dialog. The shown mark is kept through
 * OptionsHelper, so once it is set later calls stop at WillShowUpgradeTutorial.
 */
#include "garage/GarageUpgradeUI.h"

#include "core/LevelDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "garage/GarageUI.h"
#include "ui/DialogMgr.h"
#include "ui/PfRes.h"
#include "ui/TutorialDialog.h"

void GarageUpgradeUI::Describe(engine::Fields<GarageUpgradeUI>& f) {
    f("carUpgradeStorage", &GarageUpgradeUI::carUpgradeStorage);
    f("upgradeButton", &GarageUpgradeUI::upgradeButton);
}

void GarageUpgradeUI::Start() {
    hasBeenStarted = true;
    SetUpgradeUi();
}

// An enable before Start does nothing, as Start makes the first check itself; each later enable
// repeats it.
void GarageUpgradeUI::OnEnable() {
    if (hasBeenStarted) SetUpgradeUi();
}

bool GarageUpgradeUI::WillShowUpgradeTutorial() const {
    if (OptionsHelper::HasUpgradeTutorialShowed()) return false;
    if (const PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        // Level 0 already counts as upgraded: only negative levels leave the tutorial due. Without
        // a profile this test is skipped.
        for (const auto& [car, level] : profile->PlayerData.CarLevelData)
            if (level >= 0) return false;
    }
    const LevelDataManager* levels = LevelDataManager::Instance;
    return levels && levels->NumberOfLevelsCompleted() > 1;
}

void GarageUpgradeUI::SetUpgradeUi() {
    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    const GarageUI* garage = GarageUI::Instance;
    if (!storage || !garage) return;
    if (!storage->DoesCarTypeHaveNextUpgradeLevel(garage->CarType()) || !WillShowUpgradeTutorial()) return;
    // Only for a car the button is offered on.
    if (!upgradeButton || !upgradeButton->ActiveInHierarchy()) return;
    // Set only after the checks above, so a visit that fails one of them leaves the tutorial due.
    OptionsHelper::SetHasUpgradeTutorialShowed(true);
    Common::DialogMgr* dialogs = Common::DialogMgr::instance;
    Common::PfRes* res = Common::PfRes::Instance;
    engine::GameObject* copy = dialogs && res ? dialogs->ShowDialog(res->pf_TutorialDialog.Get()) : nullptr;
    if (auto* tutorial = copy ? copy->GetComponent<Common::TutorialDialog>() : nullptr)
        tutorial->ShowTutorial(Common::TutorialType::Upgrade_Begin, nullptr, nullptr);
}

void GarageUpgradeUI::SetCurrentUpgradeButtonEnabled(bool enabled) {
    if (upgradeButton) upgradeButton->SetActive(enabled);
}
