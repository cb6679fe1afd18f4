#include "modes/events/EventManager.h"

#include "core/MyLog.h"

EventManager* EventManager::Instance = nullptr;

void EventManager::Awake() {
    Instance = this;
    IDailyEvent::Instance = this;
}

void EventManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IDailyEvent::Instance == this) IDailyEvent::Instance = nullptr;
}

void EventManager::OnPlayfabDataReceived() {
    ++reloads_;
    MyLog::Info("===> [EventManager] OnPlayfabDataReceived");
}
