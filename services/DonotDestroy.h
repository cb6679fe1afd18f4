#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/IHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "services/MyPlatform.h"

namespace Common {

/// The persistent host-services component: it survives every scene change,
/// receives the host's messages, reads the host's advert settings once,
/// forwards the back key on the main menu and runs the HTTP requests of the
/// server clients, so a request outlives the scene that made it.
class DonotDestroy : public engine::Behaviour, public IHttpTransport {
public:
    using HttpCallback = std::function<void(bool, const std::string&)>;

    static constexpr MyPlatform CurPlatform = MyPlatform::HuaWei;
    static constexpr const char* kFileName = "/data.dat";
    static constexpr bool AppDebug = false;
    static constexpr bool DebugEvent = false;
    /// Seconds of scaled time the rewarded-video guard stays closed.
    static constexpr float kBtnTime = 0.8f;

    static DonotDestroy* Instance;
    /// The rewarded-video guard: true while a video may be requested.
    static bool PreventQuickClickBtnStatus;
    /// The guard open, as in a fresh process.
    static void ResetStatics() { PreventQuickClickBtnStatus = true; }

    static void Describe(engine::Fields<DonotDestroy>& f) {
        f("m_IgnoreAndroid", &DonotDestroy::m_IgnoreAndroid);
        f("m_IgnoreIOS", &DonotDestroy::m_IgnoreIOS);
        f("m_ShowEightTip", &DonotDestroy::m_ShowEightTip);
        f("m_ClearData", &DonotDestroy::m_ClearData);
    }

    /// Every host operation takes its off-host path.
    bool m_IgnoreAndroid = false;
    bool m_IgnoreIOS = false;
    /// Read by the toast host for its notice at start.
    bool m_ShowEightTip = true;
    /// Wipes the preferences and the local save when the object is created.
    bool m_ClearData = false;

    // The host's advert settings, read once at the first frame.
    bool m_IsInExam = false;
    int m_GameRefreshCPAds = 0;
    int m_NextLevelCPAds = 0;
    int m_NextLevelCPAdsStart = 0;
    int m_IconAds = 0;
    int m_CpAdsToggle = 1;
    int m_GameOverCpAdsDelayTime = 400;
    int m_PassLvelCpAdsDelayTime = 600;

    /// The persistent data folder, without a trailing separator; the save file is this + "/data.dat".
    static std::string FolerPath();
    /// The folder of the ghost files: the persistent data folder joined with "Drives".
    static std::string DriverFolder();

    /// POSTs `jsonstr` (form-escaped) and reports (true, reply) or, after logging why, (false, "").
    void HttpPost(const std::string& url, const std::string& jsonstr, HttpCallback callback);
    void HttpGet(const std::string& url, HttpCallback callback);
    /// A GET with its own time-out; the client's settings stay as they were for later requests.
    void HttpGet(const std::string& url, int timeoutMs, Callback callback) override;
    engine::HttpClient& Http() { return http_; }

    /// An interstitial is due after the level just passed.
    bool WillShowInterAd() const;
    /// The host reports the rewarded video of reason `msg` as watched.
    void OnAndroidMsg(const std::string& msg);
    /// Closes the rewarded-video guard for kBtnTime.
    void CloseVideoGuard();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine ReopenVideoGuard();
    engine::Routine Send(std::shared_ptr<engine::HttpRequest> request, HttpCallback callback);
    bool ReadyToSend(const std::string& url, const HttpCallback& callback);

    engine::HttpClient http_;
};

}  // namespace Common
