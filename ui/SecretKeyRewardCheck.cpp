#include "ui/SecretKeyRewardCheck.h"

#include "core/LocalDataManager.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "level_objects/SecretCollectibleManager.h"
#include "ui/DialogMgr.h"
#include "ui/PfRes.h"

void SecretKeyRewardCheck::Describe(engine::Fields<SecretKeyRewardCheck>& f) {
    f.Method("ShowSecretKeyDialog", &SecretKeyRewardCheck::ShowSecretKeyDialog);
}

void SecretKeyRewardCheck::ShowSecretKeyDialog() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    if (Common::DialogMgr::instance && Common::PfRes::Instance)
        Common::DialogMgr::instance->ShowDialog(Common::PfRes::Instance->pf_SecretKeyDialog.Get());
}

bool SecretKeyRewardCheck::ShouldShow(int lastShown, int collected) {
    return lastShown < collected && (lastShown / 5) * 5 < (collected / 5) * 5;
}

void SecretKeyRewardCheck::OnEnable() {
    const LocalDataManager* store = LocalDataManager::Instance;
    const SecretCollectibleManager* keys = SecretCollectibleManager::Instance;
    if (!store || !keys) return;
    if (!ShouldShow(store->SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar(),
                    keys->TotalNumberOfSecretsCollected()))
        return;
    if (Common::DialogMgr::instance && Common::PfRes::Instance)
        Common::DialogMgr::instance->ShowDialog(Common::PfRes::Instance->pf_SecretKeyDialog.Get());
}
