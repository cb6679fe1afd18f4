/*
 * Forwards game requests to the attached host activity by method name. Call and Ask first test
 * CanExecAndroid, then go through CallHost, which contains exceptions; Ask also replaces a missing
 * or wrongly typed answer with a fallback. Rewarded videos differ: their callback is stored by
 * reason before the host is called, or run at once when no host is usable. Advert kinds that are
 * switched off return before reaching the host.
 */
#include "services/MyAndroid.h"

#include <exception>
#include <utility>

#include "core/LevelDataManager.h"
#include "engine/runtime/Log.h"
#include "engine/ui/UiScreen.h"
#include "services/DonotDestroy.h"

namespace Common {

std::map<std::string, std::function<void()>> MyAndroid::mVideoCallbackDict;

namespace {

// A function-local static is built on first use, so it is ready even for calls made during static
// initialization.
std::shared_ptr<HostActivity>& Activity() {
    static std::shared_ptr<HostActivity> activity;
    return activity;
}

/// One host call; a host that throws is logged and treated as no answer, so
/// a fault in the host cannot unwind through the game.
HostReply CallHost(const char* method, std::vector<HostArg> args = {}) {
    // This copy keeps the activity alive through the call, even if the host detaches or replaces
    // it meanwhile.
    const std::shared_ptr<HostActivity> activity = MyAndroid::GetActivity();
    if (!activity) return {};
    try {
        return activity->Call(method, args);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Host call ") + method + " failed: " + e.what());
    } catch (...) {
        engine::Log::Error(std::string("Host call ") + method + " failed");
    }
    return {};
}

void Call(const char* method, std::vector<HostArg> args = {}) {
    if (MyAndroid::CanExecAndroid()) CallHost(method, std::move(args));
}

/// The host's answer when it is usable and of the right type, else `fallback`.
template <class T>
T Ask(const char* method, T fallback, std::vector<HostArg> args = {}) {
    if (!MyAndroid::CanExecAndroid()) return fallback;
    const HostReply reply = CallHost(method, std::move(args));
    // The type must match exactly: an int 1 in reply to a bool question is not converted and gives
    // the fallback.
    if (const T* value = std::get_if<T>(&reply)) return *value;
    return fallback;
}

}  // namespace

bool MyAndroid::CanExecAndroid() {
    return DonotDestroy::Instance && !DonotDestroy::Instance->m_IgnoreAndroid && Activity() != nullptr;
}

std::shared_ptr<HostActivity> MyAndroid::GetActivity() { return Activity(); }

void MyAndroid::SetActivity(std::shared_ptr<HostActivity> activity) { Activity() = std::move(activity); }

// Drops waiting rewards without running them.
void MyAndroid::ResetStatics() {
    Activity().reset();
    mVideoCallbackDict.clear();
}

void MyAndroid::RegistAndroid(const std::string& name, const std::string& methodName) {
    Call("setHostInfo", {name, methodName});
}

void MyAndroid::InitAds() {
    engine::Log::Debug("InitAds...");
    Call("initAds");
}

bool MyAndroid::IsInExam() { return Ask<bool>("isInExam", false); }
int MyAndroid::GameRefreshCPAds() { return Ask<int>("gameRefreshCPAds", 0); }
int MyAndroid::NextLevelCPAds() { return Ask<int>("nextLevelCPAds", 0); }
int MyAndroid::NextLevelCPAdsStart() { return Ask<int>("nextLevelCPAdsStart", 0); }

int MyAndroid::IconAds() {
    // With the kind disabled the answer is 0 without asking the host, which ShowIconAd's threshold
    // reads as off.
    if (kAdKindsDisabled) return 0;
    return Ask<int>("iconAds", 0);
}

int MyAndroid::CpAdsToggle() { return Ask<int>("cpAdsToggle", 1); }
int MyAndroid::GameOverCpAdsDelayTime() { return Ask<int>("gameOverCpAdsDelayTime", 400); }
int MyAndroid::PassLvelCpAdsDelayTime() { return Ask<int>("passLvelCpAdsDelayTime", 600); }

void MyAndroid::ShowSingleDialogAd() {
    if (IsInExam()) return;
    if (!DonotDestroy::Instance) return;
    // No catalogue yet means nothing beyond the first column is open.
    const int column = LevelDataManager::Instance ? LevelDataManager::Instance->GetLargestUnlockedColumnNumber() : 0;
    const int toggle = DonotDestroy::Instance->m_CpAdsToggle;
    // The toggle is a column threshold counted from 1: 1 allows the advert from column 0, 3 from
    // column 2, and 0 or less turns it off.
    if (toggle <= 0 || column < toggle - 1) return;
    Call("showSingleDialogAd");
}

void MyAndroid::PlayVideoAd(const std::string& reason, std::function<void()> successAction) {
    // While the click guard is closed the request is dropped whole: the callback is neither stored
    // nor run.
    if (!DonotDestroy::PreventQuickClickBtnStatus) return;
    if (DonotDestroy::Instance) DonotDestroy::Instance->CloseVideoGuard();
    // Stored before the host is called, so an answer arriving during the call can find it. A
    // second request with the same reason replaces the first one's callback.
    mVideoCallbackDict[reason] = successAction;
    if (!CanExecAndroid()) {
        if (successAction) successAction();
        return;
    }
    // A host that throws here is only logged; the reward is not paid by this call and stays
    // waiting.
    CallHost("showVideoAd", {reason});
}

void MyAndroid::CheckResumeAd() { Call("checkResumeAd"); }

// A race reports its start in its first running frame: without a debug log and a host, nothing is made.
void MyAndroid::Report(const std::string& key) {
    if (engine::Log::MinimumLevel() <= engine::LogLevel::Debug) engine::Log::Debug("Report " + key);
    if (CanExecAndroid()) CallHost("report", {key});
}

void MyAndroid::Report(const std::string& key, const std::string& value) {
    if (engine::Log::MinimumLevel() <= engine::LogLevel::Debug) engine::Log::Debug("Report " + key + "-" + value);
    if (CanExecAndroid()) CallHost("report", {key, value});
}

void MyAndroid::LogPassLevelCount() { Call("logPassLevelCount"); }

void MyAndroid::AndroidLog(const std::string& msg) {
    if (CanExecAndroid()) {
        CallHost("log", {msg});
    } else {
        engine::Log::Info(msg);
    }
}

// The type is spelled out because deduction from the literal would give a character pointer, which
// is not a type the reply can hold.
std::string MyAndroid::GetPlayerId() { return Ask<std::string>("getPlayerId", ""); }
std::string MyAndroid::GetPlayerName() { return Ask<std::string>("getPlayerName", "玩家"); }

int MyAndroid::GetFreeReviveCount(Difficulty difficulty) {
    // A value outside the enumeration still lands inside the table.
    const int slot = ((static_cast<int>(difficulty) % 8) + 8) % 8;
    return Ask<int>("getFreeReviveCount", kFreeReviveCount[slot], {static_cast<int>(difficulty)});
}

void MyAndroid::BackPressed() { Call("xxBackPressed"); }
void MyAndroid::MoreGame() { Call("moreGames"); }
void MyAndroid::ShowYinSi() { Call("gotoYinsiActivity"); }
void MyAndroid::ShowFuWuXieYi() { Call("gotoFuwuxieyiActivity"); }
void MyAndroid::Vibrate(long long ms) { Call("vibrator", {ms}); }

void MyAndroid::ShowInterVideoAd() {
    if (kAdKindsDisabled || IsInExam()) return;
    Call("showInterVideoAd");
}

void MyAndroid::ShowIconAd() {
    if (kAdKindsDisabled || !DonotDestroy::Instance) return;
    const int icon = DonotDestroy::Instance->m_IconAds;
    const int column = LevelDataManager::Instance ? LevelDataManager::Instance->GetLargestUnlockedColumnNumber() : 0;
    // Same threshold rule as the dialog advert: an icon value of 2 needs column 1 or higher.
    if (icon > 0 && column >= icon - 1) Call("showIconAd");
}

void MyAndroid::HideIconAd() {
    if (!kAdKindsDisabled) Call("hideIconAd");
}

void MyAndroid::ShowBanner() {
    if (!kAdKindsDisabled) Call("showBanner");
}

void MyAndroid::HideBanner() {
    if (!kAdKindsDisabled) Call("hideBanner");
}

void MyAndroid::ShowBigNativeAd() {
    if (kAdKindsDisabled || IsInExam()) return;
    Call("showBigNativeAd");
}

void MyAndroid::ShowDialogAd() {
    if (kAdKindsDisabled || IsInExam()) return;
    Call("showDialogAd");
}

void MyAndroid::HideDialogAd() {
    if (!kAdKindsDisabled) Call("hideDialogAd");
}

void MyAndroid::ShowNextLevelAd() {
    if (!kAdKindsDisabled) Call("showNextLevelAd");
}

// Integer division drops the odd pixel: height 1081 with offset 40 gives 540 - 40 = 500. An offset
// above half the height gives a negative result.
int MyAndroid::TranslateY(int offsetY) { return engine::UiScreen::Height() / 2 - offsetY; }

}  // namespace Common
