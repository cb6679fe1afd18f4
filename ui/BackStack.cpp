/*
 * Keeps Instance on the first BackStack to wake until that one is destroyed.
 */
#include "ui/BackStack.h"

BackStack* BackStack::Instance = nullptr;

void BackStack::Awake() {
    if (!Instance) Instance = this;
}

void BackStack::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
