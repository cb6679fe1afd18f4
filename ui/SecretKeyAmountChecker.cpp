/*
 * Compares the number of keys found with the number in all levels and pays a prize when the set is
 * complete. The total at which the prize was last paid is kept in the local store, and this mark
 * stops a second payout for the same total. The payout credits the profile, fills and opens the
 * window and plays two sounds; closing the window changes no balance.
 */
#include "ui/SecretKeyAmountChecker.h"

#include <string>

#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/math/Random.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "level_objects/SecretCollectibleManager.h"
#include "ui/SingleRewardItem.h"
#include "ui/UiWindow.h"

void SecretKeyAmountChecker::Describe(engine::Fields<SecretKeyAmountChecker>& f) {
    f("AllAvailableKeysCollectedUiWindow", &SecretKeyAmountChecker::AllAvailableKeysCollectedUiWindow);
    f("coinPrizeAmount", &SecretKeyAmountChecker::coinPrizeAmount);
    f("gemPrizeAmount", &SecretKeyAmountChecker::gemPrizeAmount);
    f("coinPrizeItem", &SecretKeyAmountChecker::coinPrizeItem);
    f("gemPrizeItem", &SecretKeyAmountChecker::gemPrizeItem);
    f.Method("CloseAllAvailableKeysCollectedUiWindow", &SecretKeyAmountChecker::CloseAllAvailableKeysCollectedUiWindow);
}

void SecretKeyAmountChecker::ChekcIfAllKeysAreCollected() {
    LocalDataManager* store = LocalDataManager::Instance;
    const LevelDataManager* levels = LevelDataManager::Instance;
    const SecretCollectibleManager* keys = SecretCollectibleManager::Instance;
    // All three managers are needed for the comparison; if one is absent, the check ends without a
    // payout or a new mark.
    if (!store || !levels || !keys) return;
    const int all = levels->GetTotalNumberOfSecretsInLevels();
    // With 20 keys in the levels, 20 found and a mark of 15, the prize is paid and the mark
    // becomes 20. Further checks fail on 20 < 20 until new levels raise the total, say to 25, and
    // the player has found those keys as well.
    if (keys->TotalNumberOfSecretsCollected() >= all &&
        store->SecretKeysAmountLastTimePlayerReachedMaximumKeyAmount() < all) {
        OnCurrentMaximumKeysAmountReached();
        store->SetSecretKeysAmountLastTimePlayerReachedMaximumKeyAmount(all);
    }
}

void SecretKeyAmountChecker::OnCurrentMaximumKeysAmountReached() {
    const int coins = SecretCollectibleManager::coinAmountForMaximumSecretKeysFound;
    const int gems = SecretCollectibleManager::gemAmountForMaximumSecretKeysFound;
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        profile->SetCoins(profile->Coins() + coins);
        profile->SetGems(profile->Gems() + gems);
    }
    if (coinPrizeAmount) coinPrizeAmount->text = std::to_string(coins);
    if (gemPrizeAmount) gemPrizeAmount->text = std::to_string(gems);
    // The reward items get the same amounts as the plain texts above, so the window agrees with
    // what was credited.
    if (SingleRewardItem* item = coinPrizeItem.Get()) item->SetRewardUi(RewardType::COINS, coins);
    if (SingleRewardItem* item = gemPrizeItem.Get()) item->SetRewardUi(RewardType::GEMS, gems);
    if (UiWindow* window = AllAvailableKeysCollectedUiWindow.Get()) {
        window->SetupUiWindow("找到所有钥匙!", "", "干的漂亮!");
        // The texts are set before the window becomes visible, so it does not open with old
        // content.
        window->gameObject().SetActive(true);
    }
    if (SoundController* sound = SoundController::Instance) {
        sound->PlayOneSfxClip(sound->SecretKeyFoundClip, engine::Random::Range(0.8f, 1.2f), 1);
        sound->PlayOneSfxClip(sound->ExpLevelUpClip, engine::Random::Range(0.95f, 1.05f), 1);
    }
}

void SecretKeyAmountChecker::CloseAllAvailableKeysCollectedUiWindow() {
    // The window is only hidden, so a later prize can show it again.
    if (UiWindow* window = AllAvailableKeysCollectedUiWindow.Get()) window->gameObject().SetActive(false);
}
