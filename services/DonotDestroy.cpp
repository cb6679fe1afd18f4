/*
 * Keeps one object alive across scenes and gives host calls, the rewarded-video guard and HTTP
 * requests an owner that outlasts them. Awake elects the instance and publishes it as the
 * transport; Start then registers with the host and copies its advert settings. Each HTTP call
 * passes ReadyToSend and becomes a Send routine, which waits until the polling in Update has
 * completed the request and then answers through the callback.
 */
#include "services/DonotDestroy.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/GameManager.h"
#include "core/MyUtils.h"
#include "core/OptionsHelper.h"
#include "engine/input/Input.h"
#include "engine/io/PreferencesStore.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/MyAndroid.h"

namespace Common {

DonotDestroy* DonotDestroy::Instance = nullptr;
bool DonotDestroy::PreventQuickClickBtnStatus = true;

std::string DonotDestroy::FolerPath() { return Pellawin::MyUtils::DataFolder(); }

std::string DonotDestroy::DriverFolder() { return Pellawin::MyUtils::DriversFolder(); }

void DonotDestroy::Awake() {
    // A duplicate leaves before it touches the transport, the preferences or the save file, so the
    // first instance stays in charge.
    if (Instance && Instance != this) {
        engine::World::Current().Destroy(&gameObject());
        return;
    }
    Instance = this;
    IHttpTransport::Instance = this;
    engine::World::Current().DontDestroyOnLoad(gameObject());
    if (!m_ClearData) return;
    engine::PreferencesStore& preferences = engine::PreferencesStore::Current();
    preferences.DeleteAll();
    preferences.Save();
    const std::string folder = FolerPath();
    // kFileName starts with a slash, so an empty folder would make the path "/data.dat" at the
    // file system root. The error_code overload keeps a failed removal from throwing.
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(folder + kFileName), ec);
    }
    engine::Log::Info("清除本地数据成功.....");
}

void DonotDestroy::Start() {
    // Start may still run on a duplicate that Awake rejected; it must not register itself as the
    // receiver of host messages.
    if (Instance != this) return;
    MyAndroid::RegistAndroid(gameObject().Name(), "OnAndroidMsg");
    MyAndroid::InitAds();
    m_IsInExam = MyAndroid::IsInExam();
    m_GameRefreshCPAds = MyAndroid::GameRefreshCPAds();
    m_NextLevelCPAds = MyAndroid::NextLevelCPAds();
    m_NextLevelCPAdsStart = MyAndroid::NextLevelCPAdsStart();
    m_IconAds = MyAndroid::IconAds();
    m_CpAdsToggle = MyAndroid::CpAdsToggle();
    m_GameOverCpAdsDelayTime = MyAndroid::GameOverCpAdsDelayTime();
    m_PassLvelCpAdsDelayTime = MyAndroid::PassLvelCpAdsDelayTime();
}

void DonotDestroy::Update() {
    // Requests advance here; without this poll the routines in Send would go on waiting.
    http_.Poll();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && GameManager::Instance &&
        GameManager::Instance->IsMainMenuOpen) {
        engine::Log::Debug("收到android back按键!");
        MyAndroid::BackPressed();
    }
}

void DonotDestroy::OnDestroy() {
    // A dying duplicate must not clear the pointers that belong to the surviving instance.
    if (Instance != this) return;
    Instance = nullptr;
    if (IHttpTransport::Instance == this) IHttpTransport::Instance = nullptr;
    // The guard's timer ends with this object; leave the guard open, not stuck.
    PreventQuickClickBtnStatus = true;
}

void DonotDestroy::OnApplicationPause(bool paused) {
    if (paused) return;
    engine::Log::Debug("==========> 游戏会到前台!");
    MyAndroid::CheckResumeAd();
}

bool DonotDestroy::WillShowInterAd() const {
    const int passed = OptionsHelper::PassedLevelCount();
    // The first test also keeps the modulo from dividing by zero. With a start of 4 and an
    // interval of 3, the advert is due after 4, 7 and 10 passed levels: for 7, (7 - 1) % 3 is 0.
    return m_NextLevelCPAds > 0 && passed >= m_NextLevelCPAdsStart && (passed - 1) % m_NextLevelCPAds == 0;
}

void DonotDestroy::OnAndroidMsg(const std::string& msg) {
    engine::Log::Debug("===> [OnAndroidMsg] " + msg);
    // The message text is the key under which the reward was stored. Its entry is erased before
    // the call, so a repeated message finds nothing and grants no second reward.
    auto it = MyAndroid::mVideoCallbackDict.find(msg);
    if (it == MyAndroid::mVideoCallbackDict.end()) {
        engine::Log::Warning("===> [OnAndroidMsg] unknow msg:" + msg);
        return;
    }
    // Taken out first: the reward may ask for the next video under the same reason.
    std::function<void()> reward = std::move(it->second);
    MyAndroid::mVideoCallbackDict.erase(it);
    if (reward) reward();
}

void DonotDestroy::CloseVideoGuard() {
    PreventQuickClickBtnStatus = false;
    // If the timer routine is not running, nothing would reopen the guard later, so it is reopened
    // at once.
    if (!StartRoutine(ReopenVideoGuard()).IsRunning()) PreventQuickClickBtnStatus = true;
}

engine::Routine DonotDestroy::ReopenVideoGuard() {
    co_await engine::WaitForSeconds{kBtnTime};
    PreventQuickClickBtnStatus = true;
}

void DonotDestroy::HttpPost(const std::string& url, const std::string& jsonstr, HttpCallback callback) {
    if (!ReadyToSend(url, callback)) return;
    StartRoutine(Send(http_.Post(url, jsonstr), std::move(callback)));
}

void DonotDestroy::HttpGet(const std::string& url, HttpCallback callback) {
    if (!ReadyToSend(url, callback)) return;
    StartRoutine(Send(http_.Get(url), std::move(callback)));
}

void DonotDestroy::HttpGet(const std::string& url, int timeoutMs, Callback callback) {
    if (!ReadyToSend(url, callback)) return;
    const engine::HttpClient::Settings kept = http_.GetSettings();
    engine::HttpClient::Settings settings = kept;
    settings.totalTimeoutMs = timeoutMs;
    // The connect limit is lowered to the total limit but never raised: with a timeoutMs of 3000,
    // a limit of 5000 becomes 3000 and one of 1000 stays.
    settings.connectTimeoutMs = std::min(settings.connectTimeoutMs, timeoutMs);
    // Settings apply to the requests made while they are set.
    http_.SetSettings(settings);
    std::shared_ptr<engine::HttpRequest> request = http_.Get(url);
    http_.SetSettings(kept);
    StartRoutine(Send(std::move(request), std::move(callback)));
}

bool DonotDestroy::ReadyToSend(const std::string& url, const HttpCallback& callback) {
    // On refusal the callback runs inside the caller's HttpPost or HttpGet, before that call
    // returns.
    if (gameObject().ActiveInHierarchy() && Enabled()) return true;
    // Nothing would poll or resume the request: fail now rather than never answer.
    engine::Log::Warning("HTTP " + url + " failed: the host-services object is inactive");
    if (callback) callback(false, "");
    return false;
}

// Both parameters are taken by value so that the coroutine frame owns them; references could
// dangle after the first suspension.
engine::Routine DonotDestroy::Send(std::shared_ptr<engine::HttpRequest> request, HttpCallback callback) {
    // The raw pointer stays valid during the wait because the frame's shared_ptr holds the
    // request.
    const engine::HttpRequest* pending = request.get();
    co_await engine::WaitUntil{[pending] { return pending->IsDone(); }};
    if (request->Succeeded()) {
        if (callback) callback(true, request->Text());
        co_return;
    }
    const std::string line = (request->Method() == engine::HttpMethod::Post ? "HTTP POST " : "HTTP GET ") +
                             request->Url() + " failed: " + request->Error();
    if (request->Method() == engine::HttpMethod::Post) {
        engine::Log::Warning(line);
    } else {
        engine::Log::Error(line);
    }
    if (callback) callback(false, "");
}

}  // namespace Common
