#include "level/MenuEnvironment.h"

MenuEnvironment* MenuEnvironment::Instance = nullptr;

void MenuEnvironment::Awake() { Instance = this; }

void MenuEnvironment::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
