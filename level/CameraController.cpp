#include "level/CameraController.h"

CameraController* CameraController::Instance = nullptr;

void CameraController::Awake() { Instance = this; }

void CameraController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
