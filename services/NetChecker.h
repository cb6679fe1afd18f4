#pragma once

#include <string>

#include "core/IOnlineServices.h"
#include "engine/scene/Behaviour.h"

namespace Common {

/// The login gate and the save upload. With no game server address set (the
/// default) the game runs offline: the gate opens at once and uploads are
/// skipped. The game flow and the profile below reach it as the online services.
class NetChecker : public engine::Behaviour, public IOnlineServices {
public:
    static NetChecker* Instance;

    bool loginSuccess = false;
    /// The game server's base address; empty means offline.
    std::string serverAddress;

    bool LoginSucceeded() const override { return loginSuccess; }
    void CheckUpload() override;
    void Upload(bool afterBetaWipe) override;
    /// Restores the server copy when the login asked for it; offline it never does.
    bool CheckOverlapData() override;
    /// Handles the end of the closed beta; offline there is no beta to leave.
    bool CheckFirstEnterReleaseGame() override { return false; }
    /// The host's identity, which the login uses too.
    std::string HostPlayerName() const override;
    /// Hands the match id to the rank client, when there is one.
    void SetPlayingMatchId(const std::string& matchId) override;
    int UploadCount() const { return uploads_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool uploadRequested_ = false;
    bool restoreRequested_ = false;
    int uploads_ = 0;
};

}  // namespace Common
