#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Difficulty.h"
#include "services/HostActivity.h"

namespace Common {

/// The bridge to the host application: identity, rewarded videos, analytics
/// reports, system pages. Every call is guarded: without a usable host each
/// operation has its fixed result (empty player id, player name "玩家",
/// rewarded videos paid at once, reports only logged) so the game runs
/// complete without one.
class MyAndroid {
public:
    static constexpr const char* kActivityClass = "com.quorra.tamsel.CusActivity";
    /// Free checkpoint revives per difficulty when no host answers.
    static constexpr int kFreeReviveCount[8] = {1, 1, 1, 2, 2, 3, 3, 5};
    /// This build shows no banner, native, interstitial, dialog, next-level or icon adverts.
    static constexpr bool kAdKindsDisabled = true;

    /// Rewards waiting for the host's answer, by video reason.
    static std::map<std::string, std::function<void()>> mVideoCallbackDict;

    /// A host is attached, the host-services object exists and does not ignore it.
    static bool CanExecAndroid();
    static std::shared_ptr<HostActivity> GetActivity();
    /// Attaches the host's activity (null detaches it).
    static void SetActivity(std::shared_ptr<HostActivity> activity);
    /// No host and no reward waiting, as in a fresh process.
    static void ResetStatics();

    static void RegistAndroid(const std::string& name, const std::string& methodName);
    static void InitAds();
    static bool IsInExam();
    static int GameRefreshCPAds();
    static int NextLevelCPAds();
    static int NextLevelCPAdsStart();
    static int IconAds();
    static int CpAdsToggle();
    static int GameOverCpAdsDelayTime();
    static int PassLvelCpAdsDelayTime();

    static void ShowSingleDialogAd();
    /// Asks the host for a rewarded video; `successAction` runs when the host
    /// reports it watched (off-host: at once). Requests within DonotDestroy::kBtnTime
    /// of the last accepted one are dropped.
    static void PlayVideoAd(const std::string& reason, std::function<void()> successAction);
    static void CheckResumeAd();
    static void Report(const std::string& key);
    static void Report(const std::string& key, const std::string& value);
    static void LogPassLevelCount();
    static void AndroidLog(const std::string& msg);
    static std::string GetPlayerId();
    static std::string GetPlayerName();
    static int GetFreeReviveCount(Difficulty difficulty);
    static void BackPressed();
    static void MoreGame();
    static void ShowYinSi();
    static void ShowFuWuXieYi();
    static void Vibrate(long long ms);

    static void ShowInterVideoAd();
    static void ShowIconAd();
    static void HideIconAd();
    static void ShowBanner();
    static void HideBanner();
    static void ShowBigNativeAd();
    static void ShowDialogAd();
    static void HideDialogAd();
    static void ShowNextLevelAd();

    /// Half the screen height less `offsetY`.
    static int TranslateY(int offsetY);
};

}  // namespace Common
