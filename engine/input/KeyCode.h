#pragma once

namespace engine {

/// Keyboard keys the game reads. The desktop backend maps its key codes here.
enum class KeyCode : int {
    None = 0,
    W,
    A,
    S,
    D,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Return,
    Escape,
    Backspace,
    // The developer tools' test keys.
    Q,
    Z,
    X,
    B,
    // The computer and police cars' test keys.
    N,
    M,
    R,
    Count,
};

}  // namespace engine
