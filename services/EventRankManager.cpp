#include "services/EventRankManager.h"

#include "core/EventData.h"

namespace Common {

EventRankManager* EventRankManager::Instance = nullptr;

void EventRankManager::Awake() {
    if (!Instance) Instance = this;
}

void EventRankManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string EventRankManager::GetEventMatchId(int globalLevelNum) { return EventData::GetEventMatchId(globalLevelNum); }

}  // namespace Common
