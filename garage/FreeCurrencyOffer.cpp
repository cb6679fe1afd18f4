/*
 * Plays the click sound, starts an advert and leaves the reward to the callback given to
 * MyAndroid::PlayVideoAd. Coins and gems take the same path: wallet first, then toast, then
 * report.
 */
#include "garage/FreeCurrencyOffer.h"

#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "services/MyAndroid.h"
#include "ui/ToastMgr.h"

namespace Common {

void FreeCurrencyOffer::FreeCoins() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    // The callback captures nothing and looks up the profile and the toast manager when it runs,
    // so it holds no pointer that could go stale during the advert.
    MyAndroid::PlayVideoAd("freecoin", [] {
        if (PlayfabDataManager* profile = PlayfabDataManager::Instance)
            profile->SetCoins(profile->Coins() + kFreeCoins);
        if (ToastMgr::instance) ToastMgr::instance->ToastCoinOrGem(AwardType::Coin, kFreeCoins);
        MyAndroid::Report("video_coin");
    });
}

void FreeCurrencyOffer::FreeGems() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    MyAndroid::PlayVideoAd("freegems", [] {
        if (PlayfabDataManager* profile = PlayfabDataManager::Instance) profile->SetGems(profile->Gems() + kFreeGems);
        if (ToastMgr::instance) ToastMgr::instance->ToastCoinOrGem(AwardType::Gem, kFreeGems);
        MyAndroid::Report("video_diamond");
    });
}

}  // namespace Common
