#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace Common {

/// The login gate and the save upload. With no game server address set (the
/// default) the game runs offline: the gate opens at once and uploads are
/// skipped.
class NetChecker : public engine::Behaviour {
public:
    static NetChecker* Instance;

    bool loginSuccess = false;
    /// The game server's base address; empty means offline.
    std::string serverAddress;

    void CheckUpload();
    void Upload(bool afterBetaWipe);
    /// Restores the server copy when the login asked for it; offline it never does.
    bool CheckOverlapData();
    /// Handles the end of the closed beta; offline there is no beta to leave.
    bool CheckFirstEnterReleaseGame() { return false; }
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
