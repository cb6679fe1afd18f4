#include "services/NetChecker.h"

#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "services/EventRankManager.h"
#include "services/MyAndroid.h"

namespace Common {

NetChecker* NetChecker::Instance = nullptr;

void NetChecker::Awake() {
    if (Instance && Instance != this) return;
    Instance = this;
    IOnlineServices::Instance = this;
    engine::World::Current().DontDestroyOnLoad(gameObject());
    if (serverAddress.empty()) loginSuccess = true;
}

void NetChecker::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IOnlineServices::Instance == this) IOnlineServices::Instance = nullptr;
}

std::string NetChecker::HostPlayerName() const { return MyAndroid::GetPlayerName(); }

void NetChecker::SetPlayingMatchId(const std::string& matchId) {
    if (EventRankManager::Instance) EventRankManager::Instance->PlayingMatchId = matchId;
}

void NetChecker::CheckUpload() {
    if (!uploadRequested_) return;
    uploadRequested_ = false;
    Upload(false);
}

bool NetChecker::CheckOverlapData() {
    if (!restoreRequested_) return false;
    restoreRequested_ = false;
    return true;
}

void NetChecker::Upload(bool) {
    ++uploads_;
    if (serverAddress.empty()) engine::Log::Debug("No game server set: the save stays local");
}

}  // namespace Common
