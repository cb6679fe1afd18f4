#include "core/MusicController.h"

MusicController* MusicController::Instance = nullptr;

void MusicController::Awake() {
    if (!Instance) Instance = this;
}

void MusicController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
