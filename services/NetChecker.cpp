#include "services/NetChecker.h"

#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace Common {

NetChecker* NetChecker::Instance = nullptr;

void NetChecker::Awake() {
    if (Instance && Instance != this) return;
    Instance = this;
    engine::World::Current().DontDestroyOnLoad(gameObject());
    if (serverAddress.empty()) loginSuccess = true;
}

void NetChecker::OnDestroy() {
    if (Instance == this) Instance = nullptr;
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
