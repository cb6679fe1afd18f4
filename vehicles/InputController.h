#pragma once

/// The four pedal commands of the player's car. The on-screen pedals set the
/// flags; the keyboard and the input axes stand in for them.
class InputController {
public:
    static void SetGasInput(bool down) { isGasDown = down; }
    static void SetBrakeInput(bool down) { isBrakeDown = down; }
    static void SetFlipForwardInput(bool down) { isFlipForwardDown = down; }
    static void SetFlipBackwardInput(bool down) { isFlipBackwardDown = down; }
    /// Clears all four flags.
    static void ResetInput();

    /// Each reading first drops its flag when no touch is active, so a pedal
    /// cannot stay pressed after every finger has left the screen.
    static bool IsGasDown();
    static bool IsBrakeDown();
    static bool IsFlipForwardDown();
    static bool IsFlipBackwardDown();
    /// At least one touch is active.
    static bool IsTouching();

    /// While on, set flags stay set without a touch: scripted drivers (the
    /// automation, tests) hold the pedals this way. Off by default.
    static void SetHeldByScript(bool held) { heldByScript = held; }
    static bool IsHeldByScript() { return heldByScript; }
    /// The four flags and the script hold off, as in a fresh process.
    static void ResetStatics();

    static inline bool isGasDown = false;
    static inline bool isBrakeDown = false;
    static inline bool isFlipForwardDown = false;
    static inline bool isFlipBackwardDown = false;

private:
    static bool Held(bool& flag);
    static inline bool heldByScript = false;
};
