#include "services/EventRankManager.h"

#include <ctime>

namespace Common {

EventRankManager* EventRankManager::Instance = nullptr;

void EventRankManager::Awake() {
    if (!Instance) Instance = this;
}

void EventRankManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string EventRankManager::GetEventMatchId(int globalLevelNum) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    return std::string(date) + "@" + std::to_string(globalLevelNum);
}

}  // namespace Common
