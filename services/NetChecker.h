#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/IOnlineServices.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"
#include "services/IDialogHost.h"

namespace Common {

/// The login gate and the cloud save. Without a game server (the default)
/// the game runs offline: the gate opens at once and nothing is sent. With
/// one, the start waits for a login under the host's player id (without a
/// host: the data folder's device id); the reply decides whether the local
/// save is uploaded or the server's newer copy restored. A failed login
/// offers a retry, or plays offline for the same account. Ids are masked in
/// every log line and no request or reply body is logged.
class NetChecker : public engine::Behaviour, public IOnlineServices {
public:
    /// Where the server is and how long a request may take; set from the
    /// command line before the session starts (tests shorten the time-outs).
    struct Settings {
        /// The base address without "/release"; empty: offline.
        std::string serverUrl;
        int connectTimeoutMs = 10000;
        int totalTimeoutMs = 30000;
    };
    /// What this run did with the server, for the run report.
    struct Stats {
        /// "offline" (no server), "pending", "success", "failed" (retry offered), "offlineAfterFailure".
        std::string login = "offline";
        int uploads = 0;
        int failures = 0;
        bool restored = false;
        bool wiped = false;
    };
    using ReplyCallback = std::function<void(bool ok, const std::string& reply)>;

    static constexpr int kSuccess = 100;
    static Settings Configured;
    static NetChecker* Instance;
    /// No server, default time-outs, as in a fresh process.
    static void ResetStatics() { Configured = Settings{}; }
    /// An id as log lines show it: its first four characters and a mask.
    static std::string MaskId(std::string_view id);

    bool loginSuccess = false;
    /// The server's base address; empty means offline. Taken from Configured when created.
    std::string serverAddress;
    int m_Beta = 1;
    bool m_IgnoreLoginError = false;
    bool m_HasChangedIdThisTurn = false;
    std::string m_CurLoginIdentifier;
    bool NeedDelayUpload = false;
    bool NeedDelayOverlap = false;
    bool NeedDelayCheckFirstEnterReleaseGame = false;
    /// The login reply's dbData, kept for the restore.
    nlohmann::json m_OverLapData;

    /// serverAddress + "/release".
    std::string BaseServerUrl() const { return serverAddress + "/release"; }
    bool Online() const { return !serverAddress.empty(); }
    /// POSTs `body` to BaseServerUrl() + "/" + path through the host-services
    /// object; (false, "") when offline, without it, or on any failure.
    void Post(const std::string& path, const std::string& body, ReplyCallback callback);

    void LoginByIdentifier(const std::string& identifier);
    void RetryLogin() { LoginByIdentifier(m_CurLoginIdentifier); }
    /// A login reply said the server is a closed beta.
    bool IsBeta() const { return m_HasBetaReply && m_Beta == 1; }
    void OnLoginSuccess(const std::string& text);
    void OnLoginFailed();

    bool LoginSucceeded() const override { return loginSuccess; }
    void CheckUpload() override;
    void Upload(bool afterBetaWipe) override;
    bool CheckOverlapData() override;
    bool CheckFirstEnterReleaseGame() override;
    std::string HostPlayerName() const override;
    void SetPlayingMatchId(const std::string& matchId) override;

    /// Upload requests made, sent or not (offline they only count).
    int UploadCount() const { return stats_.uploads; }
    const Stats& GetStats() const { return stats_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoginRoutine();
    /// The id to log in with: the host's, or without a host the device's.
    static std::string PlayerId();
    void ShowDialog(ServiceDialog dialog);

    bool m_HasBetaReply = false;
    /// The id the pending login would store once it succeeds.
    std::string pendingId_;
    Stats stats_;
};

}  // namespace Common
