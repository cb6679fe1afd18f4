#pragma once

/// The state of the running level.
enum class GameState : int {
    Null = 0,        // no level prepared; the state after every reset
    NotStarted = 1,  // prepared, waiting for the countdown or the first input
    Running = 2,
    GameOver = 3,
};
