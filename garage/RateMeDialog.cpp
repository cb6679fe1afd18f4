/*
 * Carries out the three answers of a rating prompt, each of which also destroys the dialog. Yes
 * and never mark the prompt as done, while no stores the number of completed levels at which to
 * ask again.
 */
#include "garage/RateMeDialog.h"

#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void RateMeDialog::Describe(engine::Fields<RateMeDialog>& f) {
    f.Method("OnYesClicked", &RateMeDialog::OnYesClicked);
    f.Method("OnNoClicked", &RateMeDialog::OnNoClicked);
    f.Method("OnNeverClicked", &RateMeDialog::OnNeverClicked);
    f.Method("OpenMarket", &RateMeDialog::OpenMarket);
}

void RateMeDialog::Close() { engine::World::Current().Destroy(&gameObject()); }

void RateMeDialog::OnYesClicked() {
    // The steps after this use only the data manager and a log call, no field of the dialog.
    Close();
    if (LocalDataManager::Instance) LocalDataManager::Instance->SetRateMeDone(true);
    OpenMarket();
}

void RateMeDialog::OnNoClicked() {
    const LevelDataManager* levels = LevelDataManager::Instance;
    // With 7 levels completed, 17 is stored. If either manager is absent nothing is stored, but
    // the dialog still closes.
    if (LocalDataManager::Instance && levels)
        LocalDataManager::Instance->SetRateMeLevelToAskAgain(levels->NumberOfLevelsCompleted() + 10);
    Close();
}

void RateMeDialog::OnNeverClicked() {
    if (LocalDataManager::Instance) LocalDataManager::Instance->SetRateMeDone(true);
    Close();
}

// The desktop game has no store page to open.
void RateMeDialog::OpenMarket() { MyLog::Info("OpenMarket"); }
