#pragma once

#include <string>

/// What the game flow and the profile ask of the host and online services,
/// which sit above them: the login gate and the cloud save, the host's player
/// name and the rank client's playing match. The login gate fills the slot
/// while it lives.
class IOnlineServices {
public:
    /// The login gate, or none.
    static inline IOnlineServices* Instance = nullptr;

    /// The start-up login has ended: the base scene may be activated.
    virtual bool LoginSucceeded() const = 0;
    /// Uploads the save when the login found the local data newer than the server's.
    virtual void CheckUpload() = 0;
    virtual void Upload(bool afterBetaWipe) = 0;
    /// Restores the server copy when the login asked for it.
    virtual bool CheckOverlapData() = 0;
    /// Handles the end of the closed beta.
    virtual bool CheckFirstEnterReleaseGame() = 0;
    /// The host application's player name; "玩家" without a host.
    virtual std::string HostPlayerName() const = 0;
    /// The match id of the event race being played, kept by the rank client.
    virtual void SetPlayingMatchId(const std::string& matchId) = 0;

protected:
    ~IOnlineServices() = default;
};
