#include "ui/SecretKeyRewardCheck.h"

#include "core/LocalDataManager.h"
#include "engine/scene/Fields.h"
#include "level_objects/SecretCollectibleManager.h"
#include "ui/DialogMgr.h"
#include "ui/PfRes.h"

void SecretKeyRewardCheck::Describe(engine::Fields<SecretKeyRewardCheck>&) {}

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
