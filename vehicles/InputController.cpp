/*
 * Answers whether each command is active by combining a stored flag with the live input axes, and
 * for gas and brake also with keys. Held stands first in every test, so a flag left over without a
 * touch is cleared by the reading itself, whatever the axes say.
 */
#include "vehicles/InputController.h"

#include "engine/input/Input.h"

using engine::Input;
using engine::KeyCode;

namespace {
constexpr float PedalAxisThreshold = 0.7f;
constexpr float FlipAxisThreshold = 0.1f;
}  // namespace

void InputController::ResetInput() {
    isGasDown = false;
    isBrakeDown = false;
    isFlipForwardDown = false;
    isFlipBackwardDown = false;
}

void InputController::ResetStatics() {
    ResetInput();
    heldByScript = false;
}

bool InputController::Held(bool& flag) {
    // Writes through the reference, so the flag stays cleared for later readings until a setter
    // raises it again.
    if (flag && !heldByScript && !IsTouching()) flag = false;
    return flag;
}

bool InputController::IsGasDown() {
    return Held(isGasDown) || Input::GetAxis("Vertical") > PedalAxisThreshold || Input::GetKey(KeyCode::W) ||
           Input::GetKey(KeyCode::UpArrow);
}

bool InputController::IsBrakeDown() {
    return Held(isBrakeDown) || Input::GetAxis("Vertical") < -PedalAxisThreshold || Input::GetKey(KeyCode::S) ||
           Input::GetKey(KeyCode::DownArrow);
}

bool InputController::IsFlipForwardDown() {
    return Held(isFlipForwardDown) || Input::GetAxis("Horizontal") > FlipAxisThreshold;
}

bool InputController::IsFlipBackwardDown() {
    return Held(isFlipBackwardDown) || Input::GetAxis("Horizontal") < -FlipAxisThreshold;
}

bool InputController::IsTouching() { return Input::touchCount() > 0; }
